// The started program with two document windows of NCI databases: a window's copy sources dragged
// onto the other window's container as a user drags them (one record, the whole set, records of new
// structures, chosen fields), failures and cancels of the set copy, the set operations of the dataset
// button, and the window-list popup of "Copy data to database". With ZARN_SCREENSHOT_DIR set, the tool
// panel, "Data set manipulation" and the popup are saved as pictures.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ui/oversel.h"
#include "analysis/ui/seledit.h"
#include "app/tests/twowindows.h"
#include "core/int32list.h"
#include "core/ui/sgsel.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/modal.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/process.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/ui/setmanipulate.h"
#include "schema/ui/fieldmatch.h"
#include "transfer/ui/formdatamove.h"

using namespace gui_test;

namespace {

constexpr int32_t kSmiles = 3, kIndex = 4;
const char* const NCISample = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";

std::vector<int32_t> Values(const TInt32List& List) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < List.Count(); ++i) v.push_back(List.AsLongint(i));
  return v;
}

std::unique_ptr<TInt32List> ListOf(const std::vector<int32_t>& Values) {
  auto list = std::make_unique<TInt32List>();
  for (int32_t v : Values) list->Add(v);
  return list;
}

// "Index" is indexed, so that the set operations pair records by it.
class WindowCopyProgramTest : public TwoWindowsProgramTest {
 protected:
  static void UpdateOn(TMDIChild* Child) {
    if (!Child->rxSwitchUpdate->StateOn()) Click(Child->rxSwitchUpdate);
    ASSERT_TRUE(Child->UpdateEnable());
  }
  // The next "Copy type selection" takes choice Tag; between two windows the field matching that
  // follows is confirmed as it stands.
  static void ChooseCopy(int32_t Tag, bool FieldMatching = true) {
    OnNextModal([Tag](TForm* Form) {
      auto* dialog = dynamic_cast<TFormCompareEdit*>(Form);
      ASSERT_NE(dialog, nullptr) << Form->Caption();
      Click(dialog->ChoiceButton(Tag));
      Click(dialog->BitOK);
    });
    if (FieldMatching)
      OnNextModal([](TForm* Form) {
        auto* dialog = dynamic_cast<TFieldMatch*>(Form);
        ASSERT_NE(dialog, nullptr) << Form->Caption();
        Click(dialog->BitOK);
      });
  }
  // The "Index" value of each physical record from First on.
  static std::vector<int32_t> Indexes(TMDIChild* Child, int32_t First = 1) {
    std::vector<int32_t> v;
    TDBManager* db = Child->Manager();
    TFullEntryContent content(db->FDBContent.get(), db->FAllList, 0, 0);
    for (int32_t r = First; r <= db->NTotalPhysical(); ++r)
      v.push_back(db->ReadExternalContent(r, &content) ? content.EntryContent(kIndex)->FL[0] : -1);
    return v;
  }
  static std::string SmilesOf(TMDIChild* Child, int32_t Physical) {
    TDBManager* db = Child->Manager();
    TFullEntryContent content(db->FDBContent.get(), db->FAllList, 0, 0);
    return db->ReadExternalContent(Physical, &content)
               ? std::string(content.EntryContent(kSmiles)->AsString())
               : "unreadable";
  }
  std::string CopiedLine(int32_t Count, TMDIChild* Source) {
    return Format("%d entries have been copied successfully from%s database.", Count, Source->Caption());
  }
};

TEST_F(WindowCopyProgramTest, TheSingleRecordImageCopiesTheShownRecord) {
  for (TMDIChild* child : {stock, vendor}) {
    EXPECT_EQ(child->ImageSingleRecord->Hint(), "Copy single record");
    EXPECT_EQ(child->ImageLibrary->Hint(), "Copy data");
    EXPECT_EQ(child->ImageAcceptor->Hint(), "Container of dragged objects");
    for (TImage* image : {child->ImageSingleRecord, child->ImageLibrary, child->ImageAcceptor}) {
      EXPECT_TRUE(image->Showing());
      EXPECT_EQ(image->Picture()->Width(), 24);
    }
  }
  Shot("windowcopy_toolpanel.png");
  UpdateOn(stock);
  vendor->DBNavigator()->Clickulator(15);
  const std::string caption = vendor->Caption();
  ChooseCopy(2);
  Drop(vendor->ImageSingleRecord, stock);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(stock->Manager()->NTotalPhysical(), kStock + 1);
  EXPECT_EQ(Indexes(stock, kStock + 1), std::vector<int32_t>{15});
  EXPECT_EQ(stock->ENumerator()->Count(), kStock + 1);
  EXPECT_EQ(stock->DBNavigator()->CurrentRecord(), kStock + 1);
  EXPECT_EQ(SmilesOf(stock, kStock + 1), SmilesOf(vendor, 15));
  // The caption follows "from" directly and ends the line before " database.".
  const std::string story = Story();
  const size_t line = story.find(": " + CopiedLine(1, vendor));
  ASSERT_NE(line, std::string::npos) << story;
  EXPECT_EQ(story.find_first_of("\r\n", line), line + 2 + CopiedLine(1, vendor).size());
  EXPECT_EQ(vendor->Caption(), caption);
}

TEST_F(WindowCopyProgramTest, TheSetCopyAppendsEveryRecordAndRenumbersASubset) {
  UpdateOn(stock);
  // The target shows a subset in an order of its own.
  stock->SetList(*ListOf({9, 2, 5}));
  ChooseCopy(1);
  Drop(vendor->ImageLibrary, stock);
  EXPECT_EQ(stock->Manager()->NTotalPhysical(), kStock + kVendor);
  EXPECT_EQ(Indexes(stock, kStock + 1), Range(1, kVendor));
  std::vector<int32_t> list{9, 2, 5};
  for (int32_t r = kStock + 1; r <= kStock + kVendor; ++r) list.push_back(r);
  EXPECT_EQ(Values(*stock->ENumerator()), list);
  EXPECT_EQ(stock->DBNavigator()->RecordCount(), 3 + kVendor);
  EXPECT_EQ(stock->DBNavigator()->CurrentRecord(), 1);
  EXPECT_EQ(stock->GlobalClose(), 0);
  EXPECT_EQ(vendor->GlobalClose(), 0);
  EXPECT_TRUE(MainZarnForm->Enabled());
  // Without errors the progress window went.
  ProcessEvents();
  EXPECT_EQ(Progress(*stock), nullptr);
  EXPECT_NE(Story().find(CopiedLine(kVendor, vendor)), std::string::npos);
}

TEST_F(WindowCopyProgramTest, AFailedAppendStopsTheCopyAndKeepsTheRecordsBefore) {
  // The writes that four appends of the same records make, counted on a database like the target.
  int writes = 0;
  {
    std::filesystem::create_directory(std::string(folder.Name("probe")));
    auto probe =
        OpenFixtureDatabase(MakeFixtureDatabase(folder.Name("probe"), "probe", kStock, nullptr, true));
    TFullEntryContent record(probe->FDBContent.get(), probe->FAllList, 0, 0);
    TInt32List fields;
    probe->FDBContent->AutoFieldMatch(*probe->FDBContent, fields, false);
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Write, "probe*", ENOSPC, INT_MAX, 1, 0, false});
    for (int32_t r = 1; r <= 4; ++r) {
      ASSERT_TRUE(probe->ReadExternalContent(r, &record));
      probe->FOneEntry->CopyContent(&record, &fields, {});
      ASSERT_GT(probe->AppendEntry(false), 0);
    }
    writes = FileOperationsMatched();
  }
  ASSERT_GT(writes, 0);
  UpdateOn(stock);
  ChooseCopy(1);
  {
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Write, "stock*", ENOSPC, writes, kFailAlways, 0, false});
    Drop(vendor->ImageLibrary, stock);
  }
  EXPECT_EQ(Indexes(stock, kStock + 1), Range(1, 4));
  EXPECT_EQ(stock->ENumerator()->Count(), kStock + 4);
  const std::string story = Story();
  const size_t copied = story.find(CopiedLine(4, vendor));
  ASSERT_NE(copied, std::string::npos) << story;
  EXPECT_NE(story.find("error during copying - aborted.", copied), std::string::npos) << story;
  const auto boxes = Boxes();
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Can not copy 5-th logical entry from source."),
            boxes.end());
}

TEST_F(WindowCopyProgramTest, ACancelKeepsWhatWasCopied) {
  UpdateOn(stock);
  ChooseCopy(1);
  // Cancel is pressed in the progress window once three records are in.
  QTimer press;
  bool pressed = false;
  QObject::connect(&press, &QTimer::timeout, [&] {
    TFormDataMove* progress = Progress(*stock);
    if (pressed || !progress || stock->Manager()->NTotalPhysical() < kStock + 3) return;
    pressed = true;
    Click(progress->BitCancel);
  });
  press.start(0);
  Drop(vendor->ImageLibrary, stock);
  press.stop();
  ASSERT_TRUE(pressed);
  const int32_t copied = stock->Manager()->NTotalPhysical() - kStock;
  EXPECT_GE(copied, 3);
  EXPECT_LT(copied, kVendor);
  EXPECT_EQ(Indexes(stock, kStock + 1), Range(1, copied));
  EXPECT_EQ(stock->ENumerator()->Count(), kStock + copied);
  const std::string story = Story();
  const size_t line = story.find(CopiedLine(copied, vendor));
  ASSERT_NE(line, std::string::npos) << story;
  EXPECT_NE(story.find("copying was aborted by user.", line), std::string::npos) << story;
}

TEST_F(WindowCopyProgramTest, TemporaryDatabasesAndAMissingExportRightCopyNothing) {
  UpdateOn(stock);
  stock->Manager()->FTemporaryDatabase = true;
  Drop(vendor->ImageLibrary, stock);
  stock->Manager()->FTemporaryDatabase = false;
  auto boxes = Boxes();
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Cannot copy or edit data to/from temporary database."),
            boxes.end());
  EXPECT_EQ(PendingModalHooks(), 0);
  // Without the export right no choice is offered: the password is asked for and refused.
  vendor->Manager()->SetPassword(TPasswordKind::Export, "secret");
  vendor->Manager()->FExportAccess = false;
  OnNextModal([](TForm* Form) {
    EXPECT_EQ(dynamic_cast<TFormCompareEdit*>(Form), nullptr);
    Form->SetModalResult(mrCancel);
  });
  Drop(vendor->ImageLibrary, stock);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(stock->Manager()->NTotalPhysical(), kStock);
  EXPECT_EQ(stock->ENumerator()->Count(), kStock);
}

// Open Babel's InChIKeys of the NCI sample's structures, in the sample's order.
std::vector<std::string> OpenBabelKeys() {
  TProcessOptions options;
  options.Program = "/usr/bin/obabel";
  options.Arguments = {"-isdf", NCISample, "-oinchikey"};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult result = RunProcess(options);
  std::vector<std::string> keys;
  std::istringstream lines(result.Output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) keys.push_back(line.substr(0, 27));
  return keys;
}

TEST_F(WindowCopyProgramTest, UniqueStructuresAreCopiedOnceAndOnlyWhenNew) {
  const std::vector<std::string> keys = OpenBabelKeys();
  ASSERT_EQ(keys.size(), 200u);
  // 205 records: the last five repeat the first five structures.
  TMDIChild* supplier = Open("supplier", 205);
  ASSERT_NE(supplier, nullptr);
  MainZarnForm->Tile();
  ProcessEvents();
  UpdateOn(stock);
  ChooseCopy(3);
  Drop(supplier->ImageLibrary, stock);
  // Judged by Open Babel's keys: a source record is expected when neither the target nor an earlier
  // source record holds its key. Record k holds sample structure (k - 1) mod 200.
  std::set<std::string> seen;
  for (int32_t k = 1; k <= kStock; ++k) seen.insert(keys[static_cast<size_t>((k - 1) % 200)]);
  std::vector<int32_t> expected;
  for (int32_t k = 1; k <= 205; ++k)
    if (seen.insert(keys[static_cast<size_t>((k - 1) % 200)]).second) expected.push_back(k);
  EXPECT_EQ(expected, Range(kStock + 1, 200));
  EXPECT_EQ(Indexes(stock, kStock + 1), expected);
}

TEST_F(WindowCopyProgramTest, TheFieldChoiceOverwritesThePairedRecords) {
  UpdateOn(stock);
  // Twelve records on both sides: vendor's 7 to 18 go with stock's 1 to 12.
  vendor->SetList(*ListOf(Range(7, kVendor)));
  stock->DBNavigator()->Clickulator(2);
  const AnsiString formulaBefore = stock->GridData->Cells(2, 2);
  OnNextModal([](TForm* Form) {
    auto* dialog = dynamic_cast<TFormCompareEdit*>(Form);
    ASSERT_NE(dialog, nullptr);
    Click(dialog->RadioOverride);
    EXPECT_TRUE(dialog->BitOK->Enabled());
    Click(dialog->BitOK);
  });
  OnNextModal([](TForm* Form) {
    auto* dialog = dynamic_cast<TFormSelectedOverride*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    Click(dialog->BitAutoMatch);
    Click(dialog->BitOK);
  });
  Drop(vendor->ImageLibrary, stock);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(stock->Manager()->NTotalPhysical(), kStock);
  EXPECT_EQ(Indexes(stock), Range(7, kVendor));
  for (int32_t r = 1; r <= kStock; ++r) EXPECT_EQ(SmilesOf(stock, r), SmilesOf(vendor, r + 6)) << r;
  // The shown record and the grid show the new values.
  EXPECT_EQ(stock->Manager()->FOneEntry->EntryContent(kIndex)->FL[0], 8);
  // The grid's formula column shows the new structures.
  TDBManager* db = vendor->Manager();
  TFullEntryContent content(db->FDBContent.get(), db->FAllList, 0, 0);
  ASSERT_TRUE(db->ReadExternalContent(8, &content));
  const AnsiString formula = content.EntryContent(1)->GridString(-1);
  EXPECT_NE(formula, formulaBefore);
  EXPECT_EQ(stock->GridData->Cells(2, 2), formula);
}

struct TSetCase {
  const char* Name;
  int32_t Operation;
  bool Target, Source;  // the windows whose sets change
};

class WindowSetOperationTest : public WindowCopyProgramTest, public testing::WithParamInterface<TSetCase> {};

TEST_P(WindowSetOperationTest, TheResultReplacesTheSetsTheOperationNames) {
  const TSetCase& c = GetParam();
  stock->SetList(*ListOf(Range(1, 8)));
  vendor->SetList(*ListOf(Range(7, kVendor)));
  // The dialog's own results for the same sets, computed apart.
  std::vector<int32_t> final, other;
  {
    TStrings& itemsA = stock->ComboSetNames->Items();
    TStrings& itemsB = vendor->ComboSetNames->Items();
    std::unique_ptr<TFormSetManipulate> dialog(CreateForm<TFormSetManipulate>(MainZarnForm));
    dialog->SetData(stock->Manager(), vendor->Manager(), &itemsA, &itemsB, stock->ENumerator(),
                    vendor->ENumerator());
    dialog->RadioOperation->SetItemIndex(c.Operation);
    const auto result = dialog->GetFinalList();
    ASSERT_NE(result, nullptr);
    final = Values(*result);
    other = Values(dialog->OtherSetList());
  }
  const std::vector<int32_t> stockBefore = Values(*stock->ENumerator());
  const std::vector<int32_t> vendorBefore = Values(*vendor->ENumerator());
  OnNextModal([&](TForm* Form) {
    auto* dialog = dynamic_cast<TFormSetManipulate*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    dialog->RadioOperation->SetItemIndex(c.Operation);
    if (c.Operation == 2) Shot("windowcopy_setmanipulate.png");
    Click(dialog->BitOK);
  });
  Drop(vendor->SpeedManipulateSet, stock);
  EXPECT_EQ(PendingModalHooks(), 0);
  const bool both = c.Target && c.Source;
  EXPECT_EQ(Values(*stock->ENumerator()), c.Target ? final : stockBefore);
  EXPECT_EQ(Values(*vendor->ENumerator()), both ? other : c.Source ? final : vendorBefore);
  EXPECT_EQ(stock->DBNavigator()->RecordCount(), stock->ENumerator()->Count());
  EXPECT_EQ(vendor->DBNavigator()->RecordCount(), vendor->ENumerator()->Count());
  if (c.Operation == 2) {
    EXPECT_EQ(final, Range(1, 6));
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, WindowSetOperationTest,
                         testing::Values(TSetCase{"NotA", 0, true, false}, TSetCase{"NotB", 1, false, true},
                                         TSetCase{"AMinusB", 2, true, false},
                                         TSetCase{"BMinusA", 3, false, true},
                                         TSetCase{"AAndB", 5, true, true}, TSetCase{"AXorB", 6, true, true}),
                         [](const testing::TestParamInfo<TSetCase>& p) { return std::string(p.param.Name); });

// The dialog refuses "A + B" over two databases; a window's own button dropped on its container
// unites two datasets of its database, and the union becomes its set.
TEST_F(WindowCopyProgramTest, TheUnionOfTwoDatasetsOfOneWindowBecomesItsSet) {
  stock->SetList(*ListOf(Range(3, 8)));
  OnNextModal([](TForm* Form) {
    auto* dialog = dynamic_cast<TFormSetManipulate*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    // A: the current set, as the dialog chose it; B: every record.
    EXPECT_NE(dialog->ListBoxA->ItemIndex(), 0);
    dialog->ListBoxB->SetItemIndex(0);
    dialog->RadioOperation->SetItemIndex(4);
    Click(dialog->BitOK);
  });
  Drop(stock->SpeedManipulateSet, stock);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(Values(*stock->ENumerator()), Range(1, kStock));
  EXPECT_EQ(stock->DBNavigator()->RecordCount(), kStock);
}

TEST_F(WindowCopyProgramTest, TheWindowListPopupCopiesOnlyWithTheUpdateSwitchOn) {
  EXPECT_TRUE(stock->SpeedCopy->Enabled());
  EXPECT_TRUE(stock->SpeedCompare->Enabled());
  Click(stock->SpeedCopy);
  ProcessEvents();
  TMenuItem* items = stock->PopupWindowList->Items();
  ASSERT_EQ(items->Count(), 2);
  // One item a document window, in the main window's order of them.
  std::set<std::string> captions;
  TMenuItem* fromVendor = nullptr;
  for (int32_t i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    captions.insert(item->Caption());
    EXPECT_EQ(MainZarnForm->MDIChildren(static_cast<int32_t>(-item->Tag() - 1)),
              item->Caption() == "vendor" ? static_cast<TForm*>(vendor) : stock);
    if (item->Caption() == "vendor") fromVendor = item;
  }
  EXPECT_EQ(captions, (std::set<std::string>{"stock", "vendor"}));
  ASSERT_NE(fromVendor, nullptr);
  EXPECT_NE(stock->PopupWindowList->Shown(), nullptr);
  Shot("windowcopy_popup.png");
  stock->PopupWindowList->ClosePopup();
  ASSERT_FALSE(stock->rxSwitchUpdate->StateOn());
  PickMenuItem(fromVendor);
  const auto boxes = Boxes();
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Can not edit. Turn Update switch to On"), boxes.end());
  EXPECT_EQ(stock->Manager()->NTotalPhysical(), kStock);
  UpdateOn(stock);
  ChooseCopy(1);
  PickMenuItem(fromVendor);
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(Indexes(stock, kStock + 1), Range(1, kVendor));
  EXPECT_EQ(stock->ENumerator()->Count(), kStock + kVendor);
}

}  // namespace
