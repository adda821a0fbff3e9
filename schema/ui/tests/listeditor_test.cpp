/*
 * Drives the flat list editor with simulated clicks and checks the grid while the form shows, then
 * what OK or Cancel leaves in the caller's data. A handler queued with OnNextModal runs inside the
 * modal call, so expectations in a lambda see the live form and those after it see the result.
 * Most tests call ExecuteListDialog on a plain string list. The measure unit test goes through
 * TListMain::SelectValue on a real file, and the resolution test creates the form without running
 * it modally.
 */
#include "schema/ui/listeditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/listmain.h"
#include "schema/ui/tests/listuitest.h"

using namespace gui_test;

namespace {

// Data rows of the grid count from 1, so on opening row r shows the string at index r - 1. Column
// 0 holds the row number, column 2 the name, and for measure units columns 3 and 4 hold the two
// factors.
class FlatEditorTest : public ListUiTest {
 protected:
  // Runs the editor on names; the handler drives it while it shows.
  bool Run(TStringList& names, int32_t& itemID, bool& changed, const std::function<void(TFormList*)>& drive,
           TFloatListar* b = nullptr, TFloatListar* a = nullptr) {
    // Queued first, because ExecuteListDialog returns only after the dialog has closed. Capturing
    // drive by reference is enough, as it outlives that call.
    OnNextModal([&](TForm* form) { drive(static_cast<TFormList*>(form)); });
    return ExecuteListDialog(Application, "COLOURS", names, nullptr, itemID, changed, b, a);
  }
  static std::vector<AnsiString> Column(TFormList* d, int32_t col) {
    std::vector<AnsiString> cells;
    for (int32_t r = 1; r <= d->StringGridList->DataRowCount(); ++r)
      cells.push_back(d->StringGridList->Cells(col, r));
    return cells;
  }
  static void DeleteRow(TFormList* d, int32_t row) {
    d->StringGridList->SetRowSelection(row);
    AnsiString question;
    // The answer has to be waiting before the click, which does not return until the message box
    // is closed.
    AnswerNextMessageBox(mrYes, &question);
    Click(d->ButtonDelete);
    EXPECT_EQ(question, GetResString(4114));
  }
};

// "Undefined" and items 1 to 119 make 120 rows, so the row numbers are three digits wide, and row
// r holds ID r - 1.
TEST_F(FlatEditorTest, RowNumbersKeepTheirWidthAndCloseUpAfterADeletion) {
  TStringList names;
  names.AddObject("Undefined", IntToObj(UndefInteger));
  for (int32_t i = 1; i < 120; ++i) names.AddObject("Item " + IntToStr(i), IntToObj(i));
  int32_t id = 3;
  bool changed = false;
  EXPECT_TRUE(Run(names, id, changed, [](TFormList* d) {
    EXPECT_EQ(d->Caption(), "List: COLOURS");
    EXPECT_EQ(d->StringGridList->RowSelection(), 4);  // the row of ID 3
    std::vector<AnsiString> expected;
    for (int32_t i = 1; i <= 120; ++i) expected.push_back(Format("%.3d", i));
    EXPECT_EQ(Column(d, 0), expected);

    // Row 5 holds ID 4. The 119 rows left are numbered 001 to 119 without a gap, so only the last
    // expected number goes.
    DeleteRow(d, 5);
    expected.pop_back();
    EXPECT_EQ(Column(d, 0), expected);
    EXPECT_EQ(d->StringGridList->Cells(2, 5), "Item 5");  // row 006 moved up
    EXPECT_EQ(d->StringGridList->RowSelection(), 5);
    // The first row is never deleted.
    d->StringGridList->SetRowSelection(1);
    Click(d->ButtonDelete);
    EXPECT_EQ(d->StringGridList->DataRowCount(), 119);
    Click(d->BitOK);
  }));
  EXPECT_TRUE(changed);
  // Row 1 was current at OK, and it carries the undefined ID.
  EXPECT_EQ(id, UndefInteger);
  ASSERT_EQ(names.Count(), 119);
  EXPECT_EQ(names[4], "Item 5");
  EXPECT_EQ(IDAt(names, 4), 5);
}

// New IDs continue from the highest one, 7, giving 8 and 9; the gaps at 1, 3, 4 and 6 are not
// filled.
TEST_F(FlatEditorTest, AppendedRowsTakeTheNextIDsAndUndeleteRestoresOnce) {
  TStringList names;
  Fill(names, {{UndefInteger, "Undefined"}, {2, "Red"}, {7, "Green"}, {5, "Blue"}});
  int32_t id = UndefInteger;
  bool changed = false;
  EXPECT_TRUE(Run(names, id, changed, [](TFormList* d) {
    EXPECT_FALSE(d->ButtonUndelete->Enabled());
    Click(d->ButtonAppend);
    d->StringGridList->SetCells(2, 5, "Yellow");
    Click(d->ButtonAppend);
    EXPECT_EQ(Column(d, 0), (std::vector<AnsiString>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(d->StringGridList->RowSelection(), 6);
    EXPECT_EQ(d->CurrentID(), 9);
    d->StringGridList->SetRowSelection(5);
    EXPECT_EQ(d->CurrentID(), 8);

    DeleteRow(d, 2);  // Red
    ASSERT_TRUE(d->ButtonUndelete->Enabled());
    // Red comes back as the last row, not at its old place 2, but keeps its ID 2 and becomes the
    // current row.
    Click(d->ButtonUndelete);
    EXPECT_FALSE(d->ButtonUndelete->Enabled());
    EXPECT_EQ(d->StringGridList->DataRowCount(), 6);
    EXPECT_EQ(d->StringGridList->Cells(2, 6), "Red");
    EXPECT_EQ(d->StringGridList->Cells(0, 6), "6");
    Click(d->ButtonUndelete);  // a second undelete does nothing
    EXPECT_EQ(d->StringGridList->DataRowCount(), 6);
    Click(d->BitOK);
  }));
  EXPECT_TRUE(changed);
  EXPECT_EQ(id, 2);  // Red, the restored and chosen row
  ASSERT_EQ(names.Count(), 6);
  // OK stores by ID whatever the row order was, so Blue 5 comes before Green 7. The second
  // appended row was never named and is stored with an empty name.
  const std::pair<int32_t, const char*> stored[] = {
      {UndefInteger, "Undefined"}, {2, "Red"}, {5, "Blue"}, {7, "Green"}, {8, "Yellow"}, {9, ""}};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(IDAt(names, i), stored[i].first);
    EXPECT_EQ(names[i], stored[i].second);
  }
}

TEST_F(FlatEditorTest, OkAfterAnAlphabeticalSortStoresTheItemsInIDOrder) {
  TStringList names;
  Fill(names, {{UndefInteger, "Undefined"}, {1, "Zeta"}, {2, "beta"}, {3, "Alpha"}});
  int32_t id = 1;
  bool changed = false;
  EXPECT_TRUE(Run(names, id, changed, [](TFormList* d) {
    Click(d->CheckSort);
    // The sort ignores case, since by character code "Zeta" would come before "beta". "Undefined"
    // stays in the first row.
    EXPECT_EQ(Column(d, 2), (std::vector<AnsiString>{"Undefined", "Alpha", "beta", "Zeta"}));
    EXPECT_EQ(d->CurrentID(), 1);  // the current row stays current
    Click(d->ButtonAppend);
    d->StringGridList->SetCells(2, 5, "Gamma");
    // Row 2 of the sorted grid is Alpha, hence the ID 3 expected after OK.
    d->StringGridList->SetRowSelection(2);
    Click(d->BitOK);
  }));
  EXPECT_EQ(id, 3);
  TStringList expected;
  Fill(expected, {{UndefInteger, "Undefined"}, {1, "Zeta"}, {2, "beta"}, {3, "Alpha"}, {4, "Gamma"}});
  ASSERT_EQ(names.Count(), expected.Count());
  for (int32_t i = 0; i < expected.Count(); ++i) {
    EXPECT_EQ(names[i], expected[i]);
    EXPECT_EQ(IDAt(names, i), IDAt(expected, i));
  }
}

// A measure unit without factors: OK keeps the editor open with the message and leaves the list
// and its file as they were; with factors filled OK writes the file.
TEST_F(FlatEditorTest, AMeasureUnitWithoutFactorsKeepsTheDialogOpen) {
  // Each line is an ID, two factors and the unit's name.
  const AnsiString file = folder.Write("length.lde", "1 1 0 m\r\n2 1000 0 km\r\n");
  const std::string before = ScratchFolder::Read(file);
  TListMain list(file, ltAny);
  int32_t id = 2;
  OnNextModal([&](TForm* form) {
    auto* d = static_cast<TFormList*>(form);
    EXPECT_EQ(d->StringGridList->ColCount(), 5);
    EXPECT_EQ(Column(d, 3), (std::vector<AnsiString>{"1", "1000"}));
    Click(d->ButtonAppend);
    d->StringGridList->SetCells(2, 3, "cm");
    // Column 4 of the new row is left empty, which is enough for OK to refuse; the second run
    // fills it with "0" and is accepted.
    d->StringGridList->SetCells(3, 3, "0.01");
    AnsiString message;
    AnswerNextMessageBox(mrOk, &message);
    Click(d->BitOK);
    EXPECT_EQ(message, "Bad value in edit control. Please, correct.");
    EXPECT_FALSE(d->CloseQuery());
    EXPECT_EQ(d->StringGridList->RowSelection(), 3);
    EXPECT_EQ(list.NumberItems(), 2);
    // Neither the names nor the factor arrays may have grown, or the two would no longer match.
    EXPECT_EQ(list.AValues()->MaxIndex(), 2u);
    EXPECT_EQ(ScratchFolder::Read(file), before);
    ProcessEvents();
    EXPECT_TRUE(GrabToPng(d, ScreenshotName("schema_list_editor_units.png")));
    Click(d->BitCancel);
  });
  EXPECT_FALSE(list.SelectValue(nullptr, id));
  EXPECT_EQ(list.NumberItems(), 2);
  EXPECT_EQ(ScratchFolder::Read(file), before);

  // The cancelled row left nothing behind, so "cm" is row 3 again and takes ID 3. The blank before
  // 0.01 is accepted.
  OnNextModal([&](TForm* form) {
    auto* d = static_cast<TFormList*>(form);
    Click(d->ButtonAppend);
    d->StringGridList->SetCells(2, 3, "cm");
    d->StringGridList->SetCells(3, 3, " 0.01");
    d->StringGridList->SetCells(4, 3, "0");
    Click(d->BitOK);
  });
  EXPECT_TRUE(list.SelectValue(nullptr, id));
  EXPECT_EQ(id, 3);
  EXPECT_EQ(list.GetIDName(3), "cm");
  float a = 0, b = 0;
  ASSERT_TRUE(list.GetABValue(3, a, b));
  EXPECT_FLOAT_EQ(a, 0.01f);
  // The file holds the new unit.
  TListMain reread(file, ltAny);
  EXPECT_EQ(reread.NumberItems(), 3);
  EXPECT_EQ(reread.GetIDName(3), "cm");
  ASSERT_TRUE(reread.GetABValue(3, a, b));
  EXPECT_FLOAT_EQ(a, 0.01f);
}

TEST_F(FlatEditorTest, FactorArraysShorterThanTheNamesKeepTheEditorClosed) {
  TStringList names;
  Fill(names, {{1, "m"}, {2, "km"}});
  // One factor for two names. No handler is queued, as the call must return before a form shows,
  // and changed starts as true so that its reset can be seen.
  TFloatListar a(1), b(1);
  int32_t id = 1;
  bool changed = true;
  EXPECT_FALSE(ExecuteListDialog(Application, "X", names, nullptr, id, changed, &b, &a));
  EXPECT_FALSE(changed);
}

// At another resolution the editor sizes itself to its controls.
TEST_F(FlatEditorTest, AtAnotherResolutionTheEditorEnclosesItsControls) {
  TStringList names;
  Fill(names, {{UndefInteger, "Undefined"}, {1, "Red"}});
  std::unique_ptr<TFormList> d(CreateForm<TFormList>(Application, &names, nullptr, nullptr));
  // From this width FirstShow has to arrive at OK's right edge plus a margin of 4, and in height
  // at the grid's bottom plus 4.
  d->SetClientWidth(200);
  d->FirstShow(120);
  EXPECT_EQ(d->ClientWidth(), d->BitOK->Left() + d->BitOK->Width() + 4);
  EXPECT_EQ(d->ClientHeight(), d->StringGridList->Top() + d->StringGridList->Height() + 4);
}

}  // namespace
