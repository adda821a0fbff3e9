// The started program with two document windows of NCI databases: the dialogs in which a drop of
// one window onto the other is decided ("Comparison type selection", "Copy type selection"), the
// fields compared ("Selection of fields to be compared"), the fields copied or compared ("Copy
// content of selected fields", "Compare content of selected fields") and the window of the
// matching records, each owned by the main window and filled from the two windows as the drop
// handler does. With ZARN_SCREENSHOT_DIR set, each is saved as a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ui/compres.h"
#include "analysis/ui/oversel.h"
#include "analysis/ui/rcompare.h"
#include "analysis/ui/selcompr.h"
#include "analysis/ui/seledit.h"
#include "app/tests/documentmenus.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "transfer/ui/comparedocuments.h"

using namespace gui_test;

namespace {

constexpr int32_t kSMILES = 3;

class CompareDialogsProgramTest : public DocumentMenusTest {
 protected:
  void SetUp() override {
    DocumentMenusTest::SetUp();
    // The target holds 12 records of the sample, the source 18: the first 12 of both are the same.
    for (auto [name, count] : {std::pair{"stock", 12}, std::pair{"vendor", 18}}) {
      std::filesystem::create_directory(std::string(folder.Name(name)));
      windows[name] = OpenThroughFileMenu(MakeFixtureDatabase(folder.Name(name), name, count) + ".zov");
      ASSERT_NE(windows[name], nullptr) << name;
    }
    MainZarnForm->Tile();
    ProcessEvents();
    source = CompareDocumentOf(windows["vendor"]);
    target = CompareDocumentOf(windows["stock"]);
  }
  // The SMILES of each physical record of a window's database.
  static std::vector<std::string> SMILESOf(TMDIChild* Child) {
    std::vector<std::string> values;
    TDBManager* db = Child->Manager();
    for (int32_t r = 1; r <= db->NTotalPhysical(); ++r) {
      EXPECT_TRUE(db->ReadEntry(r));
      values.push_back(db->FOneEntry->EntryContent(kSMILES)->GridString(-1));
    }
    return values;
  }

  std::map<std::string, TMDIChild*> windows;
  std::shared_ptr<TCompareDocument> source, target;
};

TEST_F(CompareDialogsProgramTest, TheChoiceDialogsNameBothWindowsAndReturnTheChoice) {
  TFormCompareSelection comparison(MainZarnForm);
  comparison.SetDocuments(*source, *target);
  OnNextModal([&](TForm* Form) {
    ASSERT_EQ(Form, &comparison);
    Click(comparison.RadioMaximalSimilarity);
    EXPECT_TRUE(comparison.ComboMetric->Visible());
    Shot("compare_selection_similarity.png");
    Click(comparison.RadioData);
    // 18 records do not go with 12 record by record.
    EXPECT_FALSE(comparison.BitOK->Enabled());
    Shot("compare_selection_refused.png");
    Click(comparison.RadioSortCompound);
    Click(comparison.BitOK);
  });
  EXPECT_EQ(comparison.ShowModal(), mrOk);
  EXPECT_EQ(comparison.GetSelection(), 3);
  EXPECT_EQ(comparison.GetSimilarityMetric(), 2);
  EXPECT_EQ(comparison.RadioSortCompound->Caption(),
            "&Similarity sorting of stock relative to current compound in vendor");

  TFormCompareEdit copy(MainZarnForm);
  copy.SetDocuments(*source, *target);
  OnNextModal([&](TForm*) {
    EXPECT_EQ(copy.LabelTerms->Caption(), "Copy 18 records from dataset vendor to dataset stock.");
    Shot("copy_selection.png");
    Click(copy.RadioSingleCompound);
    Click(copy.BitOK);
  });
  EXPECT_EQ(copy.ShowModal(), mrOk);
  EXPECT_EQ(copy.GetSelection(), 2);
}

TEST_F(CompareDialogsProgramTest, TheFieldDialogsOfferTheFieldsOfBothWindows) {
  const TFullDBContent* vendor = source->Manager()->FDBContent.get();
  const TFullDBContent* stock = target->Manager()->FDBContent.get();
  {
    TFormSelectCompare fields(MainZarnForm, source->DatabaseName(), target->DatabaseName(), vendor, stock);
    OnNextModal([&](TForm*) {
      for (TListBox* list : {fields.ListSource, fields.ListDestination}) {
        const int32_t smiles = list->Items().IndexOf("SMILES");
        ASSERT_GE(smiles, 0);
        Click(list, 10, list->ItemRect(smiles).Top + 2);
      }
      EXPECT_TRUE(fields.CheckCase->Enabled());
      Click(fields.CheckCase);
      Shot("select_compare_fields.png");
      Click(fields.BitOK);
    });
    EXPECT_EQ(fields.ShowModal(), mrOk);
    EXPECT_EQ(fields.SourceField(), kSMILES);
    EXPECT_EQ(fields.DestinationField(), kSMILES);
    EXPECT_EQ(fields.GetIntegerValue(), 1);
  }
  for (bool compare : {false, true}) {
    TFormSelectedOverride connect(MainZarnForm, vendor, stock, source->DatabaseName(), target->DatabaseName(),
                                  compare, !source->Manager()->FIsReadOnly, !target->Manager()->FIsReadOnly);
    OnNextModal([&](TForm*) {
      EXPECT_FALSE(connect.BitOK->Enabled());
      Click(connect.BitAutoMatch);
      EXPECT_TRUE(connect.BitOK->Enabled());
      if (compare) Click(connect.RadioStereoCompare);
      Shot(compare ? "compare_content_fields.png" : "copy_content_fields.png");
      Click(connect.BitOK);
    });
    EXPECT_EQ(connect.ShowModal(), mrOk);
    EXPECT_EQ(connect.Caption(),
              compare ? "Compare content of selected fields" : "Copy content of selected fields");
    // Structure, SMILES and Index meet their namesakes.
    EXPECT_EQ(connect.ConnectedFields(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {3, 3}, {4, 4}}));
  }
}

TEST_F(CompareDialogsProgramTest, TheMatchingRecordsOfBothWindowsAreListedShownAndMadeIdenticalSets) {
  // The records of equal SMILES, found as the comparison of identical data finds them.
  const std::vector<std::string> vendor = SMILESOf(windows["vendor"]);
  const std::vector<std::string> stock = SMILESOf(windows["stock"]);
  auto* list = new TFormCompareList(MainZarnForm);
  list->SetDatabases(source, target);
  int32_t pairs = 0;
  for (size_t a = vendor.size(); a-- > 0;)
    for (size_t b = 0; b < stock.size(); ++b)
      if (vendor[a] == stock[b]) {
        list->SetData(static_cast<int32_t>(a + 1), static_cast<int32_t>(b + 1));
        ++pairs;
      }
  ASSERT_EQ(pairs, 12);
  list->Show();
  ProcessEvents();
  EXPECT_EQ(list->ListMatched->Items().Strings(0), "1|12|12");
  TListBox* box = list->ListMatched->ListBox();
  Click(box, 10, box->ItemRect(2).Top + 2);
  EXPECT_EQ(windows["vendor"]->DBNavigator()->CurrentRecord(), 10);
  EXPECT_EQ(windows["stock"]->DBNavigator()->CurrentRecord(), 10);
  Shot("matching_records.png");
  ASSERT_TRUE(list->BitMakeSet->Visible());
  Click(list->BitMakeSet);
  ProcessEvents();
  for (const char* name : {"vendor", "stock"}) {
    const TInt32List& records = *windows[name]->ENumerator();
    ASSERT_EQ(records.Count(), 12) << name;
    EXPECT_EQ(records.AsLongint(0), 12) << name;
    EXPECT_EQ(records.AsLongint(11), 1) << name;
  }
  Shot("matching_identical_sets.png");
}

}  // namespace
