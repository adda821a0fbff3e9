// The likeness values a similarity search leaves in the document window: the grid's "Match"
// column, its removal when the set is replaced, the values handed to automation clients and saved
// into a real field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "core/virtarray.h"
#include "docwindow/ui/tests/keyedwindow.h"
#include "engine/dbmanager.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/variant.h"
#include "recordsets/ui/singlefieldselect.h"

using namespace gui_test;
using namespace keyed_window_test;

namespace {

class LikenessTest : public KeyedWindowTest {
 protected:
  // What a finished similarity search hands over: the set in likeness order (physical numbers) and
  // the likeness of each of its records in percent.
  void Deliver(const std::vector<int32_t>& Physical, const std::vector<float>& Percent) {
    // Percent[i] belongs to Physical[i], so both vectors need the same order and length. The set
    // and its record count are in place before the values arrive, because the values are matched
    // to records by position alone.
    TInt32List list;
    for (int32_t p : Physical) list.Add(p);
    child->ENumerator()->Assign(list);
    child->Navigator->SetRecordCount(static_cast<int32_t>(Physical.size()));
    TFloatListar rf(static_cast<uint32_t>(Percent.size()));
    // The value list counts from 1 and the vector from 0, so Percent[0] goes to place 1.
    for (size_t i = 0; i < Percent.size(); ++i) rf.PutData(static_cast<uint32_t>(i + 1), Percent[i]);
    child->SetExternalRF(rf);
  }
  std::vector<std::string> Matches() const {
    // Column 1 holds the values only while the "Match" column is present. Empty rows below the
    // last record are cut from the end; a gap between two values would stay in the result and fail
    // a comparison.
    std::vector<std::string> texts = ColumnTexts(1);
    while (!texts.empty() && texts.back().empty()) texts.pop_back();
    return texts;
  }
  static std::string Bytes(const Variant& Value) {
    Variant copy = Value;
    // Both bounds belong to the array, so bounds 1 and 12 give 12 bytes. The string is built with
    // that length because the data may contain zero bytes.
    const int32_t n = VarArrayHighBound(copy, 1) - VarArrayLowBound(copy, 1) + 1;
    const auto* data = static_cast<const char*>(VarArrayLock(copy));
    std::string bytes(data, static_cast<size_t>(n));
    VarArrayUnlock(copy);
    return bytes;
  }
};

// The headers without likeness values: two fixed columns, then the three fields of the first table
// view. Tests compare with this list to show that the "Match" column is gone.
const std::vector<std::string> PlainHeaders = {"Logical No.", "Mark", "SMILES", "IDNumber", "Score"};

TEST_F(LikenessTest, TheMatchColumnShowsEachRecordsRFactorInFrontOfTheMarks) {
  OpenKeyed(10);
  // Widths are read before the delivery, since the new column moves each field one place to the
  // right: SMILES from 2 to 3, Score from 4 to 5.
  const int32_t scoreWidth = Grid()->ColWidths(4), smilesWidth = Grid()->ColWidths(2);
  // These marks belong to the old set and must not carry over to the delivered one, which is
  // checked further down.
  Mark({1, 2});
  Deliver({3, 1, 2}, {100, 37.5, 0});
  EXPECT_TRUE(child->RFInserted());
  EXPECT_EQ(HeaderTexts(),
            (std::vector<std::string>{"Logical No.", "Match", "Mark", "SMILES", "IDNumber", "Score"}));
  EXPECT_EQ(Grid()->FixedCols(), 3);
  // The grid shows 1 - percent / 100, so a perfect match reads zero: 100 gives 0.0000, 37.5 gives
  // 0.6250 and 0 gives 1.0000.
  EXPECT_EQ(Matches(), (std::vector<std::string>{"0.0000", "0.6250", "1.0000"}));
  EXPECT_EQ(ColumnTexts(Column("IDNumber"))[0], "103");
  EXPECT_EQ(Grid()->ColWidths(1), Grid()->Canvas()->TextWidth("Match") + 15);
  EXPECT_EQ(Grid()->ColWidths(3), smilesWidth);
  EXPECT_EQ(Grid()->ColWidths(5), scoreWidth);
  // The marks start cleared; the mark column, now the last fixed one, takes clicks as before.
  EXPECT_EQ(Marked(), std::vector<int32_t>{});
  EXPECT_EQ(MarkCells(), std::vector<int32_t>{});
  // Column 2 is "Mark" once "Match" stands in column 1. Row 2 is the second record of the set, so
  // the navigator reports position 2, although its physical number is 1.
  const TPoint p = CellCentre(2, 2);
  Click(Grid(), p.X, p.Y);
  ProcessEvents();
  EXPECT_EQ(Marked(), std::vector<int32_t>{2});
  EXPECT_EQ(Grid()->Cells(1, 2), "0.6250");
}

TEST_F(LikenessTest, InsertingTheColumnTwiceChangesTheGridOnce) {
  OpenKeyed(5);
  Deliver({1, 2, 3, 4, 5}, {90, 80, 70, 60, 50});
  const std::vector<std::string> headers = HeaderTexts(), matches = Matches();
  child->InsertRFactorColumn();
  EXPECT_EQ(HeaderTexts(), headers);
  EXPECT_EQ(Matches(), matches);
  EXPECT_EQ(Grid()->FixedCols(), 3);
  // A second search replaces the values in the same column.
  Deliver({5, 4}, {100, 25});
  EXPECT_EQ(HeaderTexts(), headers);
  EXPECT_EQ(Matches(), (std::vector<std::string>{"0.0000", "0.7500"}));
  // Without values there is nothing to insert.
  child->ClearRFactorColumn();
  child->InsertRFactorColumn();
  EXPECT_EQ(HeaderTexts(), PlainHeaders);
}

// One way to replace the window's set. Replace is a plain function pointer, so its lambdas cannot
// capture and get the window as an argument; Keys lists the key values the grid must show
// afterwards.
struct ReplaceCase {
  const char* Name;
  void (*Replace)(TMDIChild* Child);
  std::vector<std::string> Keys;
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << c.Name;
}

class SetReplaced : public LikenessTest, public testing::WithParamInterface<ReplaceCase> {};

// The descriptions of found records leave the status line with the values.
TEST_P(SetReplaced, RemovesTheMatchColumnAndTheStatusLineDescriptions) {
  OpenKeyed(10);
  // Saves the full set of ten before the delivery narrows it to three, so that the dataset case
  // has something to return to.
  child->SaveDataset("All", "");
  Deliver({7, 8, 9}, {100, 50, 10});
  child->CompoundDescription().AddObject("found as CAS 50-00-0", IntToObj(7));
  // Opening and delivering may have written to the status bar; from here only the writes made by
  // Replace count.
  status.Panels.clear();
  GetParam().Replace(child);
  EXPECT_FALSE(child->RFInserted());
  EXPECT_EQ(HeaderTexts(), PlainHeaders);
  EXPECT_EQ(Grid()->FixedCols(), 2);
  // The grid keeps ten rows even for a smaller set, so the empty ones are left out before
  // comparing.
  std::vector<std::string> shown;
  for (const std::string& key : ColumnTexts(Column("IDNumber")))
    if (!key.empty()) shown.push_back(key);
  EXPECT_EQ(shown, GetParam().Keys);
  EXPECT_EQ(child->CompoundDescription().Count(), 0);
  // Exactly two writes are expected: panel 0 set to width 600, then panel 1 with a negative width
  // and no text.
  ASSERT_EQ(status.Panels.size(), 2u);
  EXPECT_EQ(status.Panels[0].Index, 0);
  EXPECT_EQ(status.Panels[0].Width, 600);
  EXPECT_EQ(status.Panels[1].Index, 1);
  EXPECT_LT(status.Panels[1].Width, 0);
  EXPECT_EQ(status.Panels[1].Text, "");
}

INSTANTIATE_TEST_SUITE_P(Commands, SetReplaced,
                         testing::Values(ReplaceCase{"ChoosingADataset",
                                                     [](TMDIChild* Child) {
                                                       Child->ComboSetNames->SetItemIndex(0);
                                                       Child->ComboSetNames->Select();
                                                     },
                                                     Keys(Range(1, 10))},
                                         ReplaceCase{"MakingASubset",
                                                     [](TMDIChild* Child) {
                                                       // Position 2 of the delivered set 7, 8, 9 is record
                                                       // 8, so the subset holds key 108 alone.
                                                       Child->Navigator->SetBookmark(2, true);
                                                       Click(Child->SpeedMakeSet);
                                                     },
                                                     {"108"}},
                                         ReplaceCase{"DeletingMarkedRecords",
                                                     [](TMDIChild* Child) {
                                                       Child->Manager()->FIsUpdateEnabled = true;
                                                       Child->SetDisplayMessage(false);
                                                       // Position 1 is record 7; once it is deleted,
                                                       // records 8 and 9 remain with keys 108 and 109.
                                                       Child->Navigator->SetBookmark(1, true);
                                                       Click(Child->SpeedDeleteList);
                                                     },
                                                     {"108", "109"}}),
                         [](const testing::TestParamInfo<ReplaceCase>& p) {
                           return std::string(p.param.Name);
                         });

TEST_F(LikenessTest, ANewTableViewKeepsTheMatchColumnInFront) {
  OpenKeyed(5);
  Deliver({2, 1}, {40, 100});
  // The view is looked up by name, so the test does not depend on its place in the list.
  child->ComboTable->SetItemIndex(child->ComboTable->Items().IndexOf("Keys"));
  child->ComboTable->Select();
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"Logical No.", "Match", "Mark", "IDNumber"}));
  EXPECT_EQ(Matches(), (std::vector<std::string>{"0.6000", "0.0000"}));
  // With "Match" present, column 3 is the view's only field. The first record of the set is
  // physical record 2, hence key 102.
  EXPECT_EQ(ColumnTexts(3)[0], "102");
  child->ClearRFactorColumn();
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"Logical No.", "Mark", "IDNumber"}));
}

TEST_F(LikenessTest, TheValuesGoToClientsAsLittleEndianSingles) {
  OpenKeyed(5);
  // Starts with a number so that the check for empty shows the call overwriting the variant when
  // there are no values.
  Variant value = 7;
  child->RFactorsToVariant(value);
  EXPECT_TRUE(value.IsEmpty());
  Deliver({1, 2, 3}, {100, 37.5, 0});
  child->RFactorsToVariant(value);
  ASSERT_EQ(VarType(value), varArray | varByte);
  EXPECT_EQ(VarArrayLowBound(value, 1), 1);
  // Three values of four bytes each fill places 1 to 12.
  EXPECT_EQ(VarArrayHighBound(value, 1), 12);
  // The singles are 0.0, 0.625 (hex 3F200000) and 1.0 (hex 3F800000), lowest byte first. The
  // length 12 is given explicitly because the text starts with a zero byte, which would otherwise
  // end it at once.
  EXPECT_EQ(Bytes(value), std::string("\x00\x00\x00\x00"
                                      "\x00\x00\x20\x3F"
                                      "\x00\x00\x80\x3F",
                                      12));
}

TEST_F(LikenessTest, SavingTheValuesNeedsUpdateModeAndStoresThemInTheChosenRealField) {
  OpenKeyed(5);
  Deliver({3, 1, 2}, {100, 37.5, 0});
  TMenuItem* save = PopupItem(child->PopupSave, "Save matching data to the database in existing field");
  ASSERT_NE(save, nullptr);
  // Without update mode the command must stop at an error message; no handler for a dialog is set
  // up at this point.
  child->Manager()->FIsUpdateEnabled = false;
  PickMenuItem(save);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Can not edit. Turn Update switch to On"}));
  EXPECT_EQ(messages->Requests()[0].DlgType, mtError);
  UpdateOn();
  AnsiString label, fields;
  // Has to be set before the menu item is picked, because the pick opens the modal dialog. The
  // texts are copied out here and compared after the dialog has closed.
  OnNextModal([&](TForm* f) {
    auto* dialog = dynamic_cast<TFormSelectSingleField*>(f);
    ASSERT_NE(dialog, nullptr);
    label = dialog->Label1->Caption();
    fields = dialog->ComboFields->Items().Text();
    ClickModalButton(f, mrOk);
  });
  PickMenuItem(save);
  EXPECT_EQ(label, "Select a field to save matching");
  // Only the real field is offered; the text field SMILES and the integer field IDNumber are not.
  EXPECT_EQ(fields, "Score\r\n");
  // The set is read again: the grid shows the stored values beside the column.
  EXPECT_EQ(ColumnTexts(Column("Score"))[1], "0.6250");
  // The window is closed before the records are read through a separate engine, so the checks
  // below see what was stored and not what the grid holds.
  CloseWindow();
  const auto score = [this](int32_t EN) {
    auto db = OpenFixtureDatabase(base);
    EXPECT_TRUE(db->ReadEntry(EN));
    return db->FOneEntry->ContentFromName("Score")->FR[0];
  };
  // Values are stored by physical number, not by position: the set 3, 1, 2 puts 0 into record 3,
  // 0.625 into record 1 and 1 into record 2. Record 4 was not in the set and keeps its initial 0.
  // Exact comparison works because these numbers have exact binary forms.
  EXPECT_EQ(score(3), 0.0f);
  EXPECT_EQ(score(1), 0.625f);
  EXPECT_EQ(score(2), 1.0f);
  EXPECT_EQ(score(4), 0.0f);
  Open();
  // The reopened window lists the records in physical order again, so the first row is record 1.
  EXPECT_EQ(ColumnTexts(Column("Score"))[0], "0.6250");
}

TEST_F(LikenessTest, ScreenshotOfTheGridWithItsMatchColumn) {
  OpenKeyed(12);
  Deliver({4, 9, 2, 11, 7, 1, 3}, {100, 92.5, 81, 77.25, 64, 50, 37.5});
  // Column 3 is SMILES while "Match" is shown; it is widened from the 200 of the table view.
  Grid()->SetColWidths(3, 260);
  ProcessEvents();
  const std::string path = folder.Name("match.png");
  ASSERT_TRUE(GrabToPng(child, path));
  // A second copy of the picture is written only if this variable names a folder; the first goes
  // with the scratch folder.
  if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR"))
    GrabToPng(child, std::string(keep) + "/match.png");
  // The seventh and last value, 37.5 percent, reads 0.6250.
  EXPECT_EQ(Matches()[6], "0.6250");
}

}  // namespace
