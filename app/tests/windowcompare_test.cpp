// The started program with two document windows of NCI databases: the compare image of one
// window dragged onto the other's container as a user drags it, its double click, the comparison
// of identical data pair by pair and of the databases' content record by record, and the compare
// items of the window-list popup. With ZARN_SCREENSHOT_DIR set, the dialogs and the result windows
// are saved as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/ui/compres.h"
#include "analysis/ui/oversel.h"
#include "analysis/ui/rcompare.h"
#include "analysis/ui/selcompr.h"
#include "app/tests/twowindows.h"
#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "forms/ui/textedit.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/modal.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "transfer/ui/finishcompare.h"

using namespace gui_test;

namespace {

class WindowCompareProgramTest : public TwoWindowsProgramTest {
 protected:
  void TearDown() override {
    // A hook a failed step left must not answer the next test's dialog.
    ClearModalHooks();
    DocumentMenusTest::TearDown();
  }
  // The next "Comparison type selection" takes choice Tag (0: cancelled), with a picture.
  static void ChooseComparison(int32_t Tag, const std::string& ShotName = "") {
    OnNextModal([Tag, ShotName](TForm* Form) {
      auto* dialog = dynamic_cast<TFormCompareSelection*>(Form);
      ASSERT_NE(dialog, nullptr) << Form->Caption();
      EXPECT_EQ(dialog->Caption(), "Comparison type selection");
      if (!ShotName.empty()) Shot(ShotName);
      if (Tag == 0) {
        Click(dialog->BitCancel);
        return;
      }
      Click(dialog->ChoiceButton(Tag));
      if (!dialog->BitOK->Enabled()) {
        ADD_FAILURE() << "choice " << Tag << " refused";
        Click(dialog->BitCancel);
        return;
      }
      Click(dialog->BitOK);
    });
  }
  static void Pick(TListBox* List, const char* Name) {
    const int32_t index = List->Items().IndexOf(Name);
    ASSERT_GE(index, 0) << Name;
    Click(List, 10, List->ItemRect(index).Top + 2);
  }
  // "Selection of fields to be compared" with the field of that name on both sides.
  static void ChooseFields(const char* Name) {
    OnNextModal([Name](TForm* Form) {
      auto* dialog = dynamic_cast<TFormSelectCompare*>(Form);
      ASSERT_NE(dialog, nullptr) << Form->Caption();
      EXPECT_EQ(dialog->Caption(), "Selection of fields to be compared");
      Pick(dialog->ListSource, Name);
      Pick(dialog->ListDestination, Name);
      Click(dialog->BitOK);
    });
  }
};

TEST_F(WindowCompareProgramTest, DroppingTheCompareImageAsksForTheComparisonUnlessTheUpdateSwitchIsOn) {
  for (TMDIChild* child : {stock, vendor}) {
    EXPECT_EQ(child->ImageCompare->Hint(), "Compare/sort data");
    EXPECT_EQ(child->ImageCompare->Tag(), 3);
    EXPECT_TRUE(child->ImageCompare->Showing());
    EXPECT_TRUE(child->SpeedCompare->Enabled());
  }
  ChooseComparison(0, "windowcompare_selection.png");
  Drop(vendor->ImageCompare, stock);
  EXPECT_EQ(PendingModalHooks(), 0);

  // With the target's update switch on no dialog opens and the switch takes the focus.
  Click(stock->rxSwitchUpdate);
  ASSERT_TRUE(stock->rxSwitchUpdate->StateOn());
  const size_t before = boxes->Requests().size();
  stock->SetFocus();
  Drop(vendor->ImageCompare, stock);
  EXPECT_EQ(Boxes(before), std::vector<std::string>{"One should turn off update switch to make comparison."});
  EXPECT_EQ(stock->ActiveControl(), stock->rxSwitchUpdate);
  Click(stock->rxSwitchUpdate);
  ASSERT_FALSE(stock->rxSwitchUpdate->StateOn());

  // With two windows open, a double click on the compare image runs the same as a drop.
  ChooseComparison(0);
  DblClick(stock->ImageCompare);
  EXPECT_EQ(PendingModalHooks(), 0);
}

// While a database is still loading (its engine in the state its background loader keeps until the
// last data file is scanned) the comparison first asks, naming the databases: No stops before any
// dialog, Yes goes on to "Comparison type selection". A window compared with itself is named once.
TEST_F(WindowCompareProgramTest, ADatabaseStillLoadingIsNamedAndTheComparisonGoesOnOnlyWithYes) {
  const auto question = [](const std::string& Names) {
    return Names +
           " was not loaded completely. You may wait for complete load or perfom compare on current subset. "
           "Perform compare on current subset?";
  };
  const auto compareItem = [](TMDIChild* Child, const char* Caption) {
    Click(Child->SpeedCompare);
    ProcessEvents();
    TMenuItem* found = nullptr;
    TMenuItem* items = Child->PopupWindowList->Items();
    for (int32_t i = 0; i < items->Count(); ++i)
      if (items->Items(i)->Caption() == Caption) found = items->Items(i);
    Child->PopupWindowList->ClosePopup();
    return found;
  };
  stock->Manager()->FIsLoadState = true;
  size_t before = boxes->Requests().size();
  boxes->Answer(mrNo);
  ChooseComparison(0);
  Drop(vendor->ImageCompare, stock);
  EXPECT_EQ(Boxes(before), std::vector<std::string>{question("vendor or stock")});
  EXPECT_EQ(PendingModalHooks(), 1);
  ClearModalHooks();

  // The loading database as the source: named the same way; Yes opens the selection.
  stock->Manager()->FIsLoadState = false;
  vendor->Manager()->FIsLoadState = true;
  before = boxes->Requests().size();
  boxes->Answer(mrYes);
  ChooseComparison(0);
  Drop(vendor->ImageCompare, stock);
  EXPECT_EQ(Boxes(before), std::vector<std::string>{question("vendor or stock")});
  EXPECT_EQ(PendingModalHooks(), 0);

  // The popup's item of the window itself.
  TMenuItem* itself = compareItem(vendor, "vendor");
  ASSERT_NE(itself, nullptr);
  before = boxes->Requests().size();
  boxes->Answer(mrNo);
  ChooseComparison(0);
  PickMenuItem(itself);
  EXPECT_EQ(Boxes(before), std::vector<std::string>{question("vendor")});
  EXPECT_EQ(PendingModalHooks(), 1);
  ClearModalHooks();
  vendor->Manager()->FIsLoadState = false;
}

TEST_F(WindowCompareProgramTest, IdenticalDataShowsEachPairUntilAutoSetHitAndListsTheMatchingRecords) {
  ChooseComparison(1);
  ChooseFields("SMILES");
  int32_t asked = 0;
  // The first pair is shown; "Auto set hit" takes the others without the dialog.
  OnNextModal([&asked](TForm* Form) {
    auto* dialog = dynamic_cast<TFinishCompare*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    ++asked;
    EXPECT_EQ(dialog->Caption(), "Records with identical data");
    EXPECT_FALSE(dialog->CheckBoth->Enabled());
    EXPECT_NE(dialog->StructureSource->Molecule(), nullptr);
    EXPECT_EQ(dialog->LabelSourceFieldName->Caption(), "SMILES");
    Shot("windowcompare_identical_pair.png");
    Click(dialog->BitAuto);
  });
  Drop(vendor->ImageCompare, stock);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(asked, 1);
  // The window with more records is the destination; every stock record has its vendor twin.
  EXPECT_EQ(Hits(stock), Range(1, kStock));
  EXPECT_EQ(Hits(vendor), Range(1, kStock));
  auto* list = OpenForm<TFormCompareList>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Showing());
  EXPECT_EQ(list->ListMatched->Items().Count(), kStock);
  EXPECT_EQ(list->ListMatched->Items().Strings(0), "1|1|1");
  Shot("windowcompare_matching_records.png");
  EXPECT_NE(Story().find("comparison with " + std::string(vendor->Caption()) + " database (field SMILES)"),
            std::string::npos);
}

TEST_F(WindowCompareProgramTest, CancelInThePairDialogEndsTheComparisonKeepingTheHitsSoFar) {
  ChooseComparison(1);
  ChooseFields("SMILES");
  OnNextModal([](TForm* Form) { Click(static_cast<TFinishCompare*>(Form)->BitSetHit); });
  OnNextModal([](TForm* Form) { Click(static_cast<TFinishCompare*>(Form)->BitCancel); });
  Drop(vendor->ImageCompare, stock);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(Hits(stock), std::vector<int32_t>{1});
  EXPECT_EQ(Hits(vendor), std::vector<int32_t>{1});
}

TEST_F(WindowCompareProgramTest, DatabaseContentLogsTheComparisonAndShowsImportResults) {
  // Record by record needs sets of one size: the vendor's first 12 records.
  TInt32List first;
  for (int32_t r = 1; r <= kStock; ++r) first.Add(r);
  vendor->SetList(first);
  ChooseComparison(2);
  OnNextModal([](TForm* Form) {
    auto* dialog = dynamic_cast<TFormSelectedOverride*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    Click(dialog->BitAutoMatch);
    Click(dialog->BitOK);
  });
  Drop(vendor->ImageCompare, stock);
  EXPECT_EQ(PendingModalHooks(), 0);
  // The first 12 records agree field by field except for nothing: no hits.
  EXPECT_TRUE(Hits(stock).empty());
  EXPECT_TRUE(Hits(vendor).empty());
  auto* results = OpenForm<TFormTextEdit>();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->Caption(), "Import results");
  const std::string log = results->MemoText->Lines().Text();
  EXPECT_NE(log.find("Data compare schema"), std::string::npos);
  EXPECT_NE(log.find("Success"), std::string::npos);
  EXPECT_EQ(log.find("For record"), std::string::npos);
  Shot("windowcompare_import_results.png");
}

TEST_F(WindowCompareProgramTest, ThePopupsCompareItemsCompareAndWithCtrlPairEqualStructures) {
  Click(stock->SpeedCompare);
  ProcessEvents();
  TMenuItem* items = stock->PopupWindowList->Items();
  ASSERT_EQ(items->Count(), 2);
  TMenuItem* fromVendor = nullptr;
  for (int32_t i = 0; i < items->Count(); ++i) {
    EXPECT_GT(items->Items(i)->Tag(), 0);
    if (items->Items(i)->Caption() == "vendor") fromVendor = items->Items(i);
  }
  ASSERT_NE(fromVendor, nullptr);
  Shot("windowcompare_popup.png");
  stock->PopupWindowList->ClosePopup();
  // Without Ctrl the item compares as a drop of the vendor's compare image does.
  ChooseComparison(1);
  ChooseFields("SMILES");
  OnNextModal([](TForm* Form) {
    auto* dialog = dynamic_cast<TFinishCompare*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    Click(dialog->BitAuto);
  });
  PickMenuItem(fromVendor);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(Hits(stock), Range(1, kStock));
  EXPECT_EQ(Hits(vendor), Range(1, kStock));
  delete OpenForm<TFormCompareList>();

  // Ctrl and Shift held as the item is chosen: equal structures in matching order; the fixtures
  // have no identifier field for a correspondence file.
  const size_t before = boxes->Requests().size();
  MouseMove(stock->ImageCompare, 5, 5, TShiftState{ssCtrl, ssShift});
  Click(stock->SpeedCompare);
  fromVendor = nullptr;
  for (int32_t i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Caption() == "vendor") fromVendor = items->Items(i);
  stock->PopupWindowList->ClosePopup();
  MouseMove(stock->ImageCompare, 6, 6, TShiftState{ssCtrl, ssShift});
  PickMenuItem(fromVendor);
  const auto texts = Boxes(before);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(),
            "Records with duplicates are shown. They are ordered in both databases-each pair of records with "
            "identical number contain identical structure.");
  EXPECT_EQ(stock->ENumerator()->Count(), kStock);
  EXPECT_EQ(vendor->ENumerator()->Count(), kStock);
}

}  // namespace
