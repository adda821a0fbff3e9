/*
 * Tests a string grid whose fixed first column marks rows as selected, together with its sorting,
 * searching, editing and painting. The marks live in the cells of that column: a selected row
 * holds a blank there, an unselected one an empty string. Data rows count from 1, since row 0 is
 * the header. Searches may ask whether to go on from the top, so their message boxes are answered
 * by a scripted presenter, which also records the texts for comparison.
 */
#include "core/ui/sgsel.h"

#include <QImage>
#include <memory>

#include "core/ui/tests/uitest.h"
#include "platform/gui/keys.h"
#include "platform/rtl/msgbox.h"

using namespace gui_test;

namespace {

class GridTest : public CoreUiTest {
 protected:
  // A grid of a mark column and two data columns; data row d holds texts[d - 1].
  TModifiedStringGrid* MakeGrid(const std::vector<AnsiString>& texts, int32_t fixedCols = 1) {
    auto* grid = Make<TModifiedStringGrid>(10, 10, 400, 300);
    grid->SetColCount(3);
    // One row more than there are texts, for the header. Column 2 stays empty for the tests to
    // fill.
    grid->SetRowCount(static_cast<int32_t>(texts.size()) + 1);
    grid->SetFixedCols(fixedCols);
    grid->SetMultiSelect(true);
    for (size_t i = 0; i < texts.size(); ++i) grid->SetCells(1, static_cast<int32_t>(i) + 1, texts[i]);
    return grid;
  }
  // The middle of the cell keeps the press away from the grid lines.
  TPoint MarkCell(TModifiedStringGrid* grid, int32_t row) {
    TRect r = grid->CellRect(0, row);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // Data rows count from 1, so element d - 1 of the result belongs to row d.
  std::vector<bool> Marks(TModifiedStringGrid* grid) {
    std::vector<bool> marks;
    for (int32_t d = 1; d <= grid->DataRowCount(); ++d)
      marks.push_back(grid->GetSelection(static_cast<uint32_t>(d)));
    return marks;
  }
};

TEST_F(GridTest, PressInTheMarkColumnTogglesItsRowOnce) {
  auto* grid = MakeGrid({"a", "b", "c", "d"});
  form->Show();
  ProcessEvents();
  std::vector<int32_t> notified;
  grid->OnSelectionNotify = [&](int32_t index) { notified.push_back(index); };
  TPoint p = MarkCell(grid, 2);
  MouseDown(grid, p.X, p.Y);
  ProcessEvents();
  MouseUp(grid, p.X, p.Y);
  ProcessEvents();
  EXPECT_EQ(Marks(grid), (std::vector<bool>{false, true, false, false}));
  // The notification counts data rows from 0, so row 2 is reported as 1, while RowSelection
  // answers 2.
  EXPECT_EQ(notified, std::vector<int32_t>{1});
  EXPECT_EQ(grid->RowSelection(), 2);
  EXPECT_EQ(grid->Cells(0, 2), " ");

  // A second press on the same cell takes the mark away again.
  MouseDown(grid, p.X, p.Y);
  ProcessEvents();
  MouseUp(grid, p.X, p.Y);
  EXPECT_EQ(Marks(grid), (std::vector<bool>{false, false, false, false}));
}

TEST_F(GridTest, DragAlongTheMarkColumnTogglesEachRowItEntersOnce) {
  auto* grid = MakeGrid({"a", "b", "c", "d", "e"});
  // Row 3 starts out marked, so the drag has to clear it while it marks rows 1 and 2.
  grid->SetSelection(3, true);
  form->Show();
  ProcessEvents();
  TPoint p1 = MarkCell(grid, 1), p2 = MarkCell(grid, 2), p3 = MarkCell(grid, 3);
  MouseDown(grid, p1.X, p1.Y);
  ProcessEvents();
  // This move and the later one by a single pixel stay within a row that has already been toggled,
  // and must not toggle it back.
  MouseMove(grid, p1.X, p1.Y + 2, {ssLeft});
  MouseMove(grid, p2.X, p2.Y, {ssLeft});
  MouseMove(grid, p2.X, p2.Y + 1, {ssLeft});
  MouseMove(grid, p3.X, p3.Y, {ssLeft});
  MouseUp(grid, p3.X, p3.Y);
  ProcessEvents();
  EXPECT_EQ(Marks(grid), (std::vector<bool>{true, true, false, false, false}));
  // Moving without the button, or over a data column, toggles nothing.
  MouseMove(grid, p1.X, p1.Y);
  TRect data = grid->CellRect(1, 4);
  MouseDown(grid, data.Left + 3, data.Top + 3);
  MouseMove(grid, data.Left + 3, data.Top + 30, {ssLeft});
  MouseUp(grid, data.Left + 3, data.Top + 30);
  ProcessEvents();
  EXPECT_EQ(Marks(grid), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(GridTest, MarkColumnShowsItsHintAndGivesTheGridsOwnBack) {
  auto* grid = MakeGrid({"a", "b"});
  grid->SetHint("grid hint");
  form->Show();
  ProcessEvents();
  TPoint mark = MarkCell(grid, 1);
  // A move without any button is enough to change the hint.
  MouseMove(grid, mark.X, mark.Y);
  EXPECT_EQ(grid->Hint(), "Click here to select/deselect");
  TRect data = grid->CellRect(2, 1);
  MouseMove(grid, data.Left + 2, data.Top + 2);
  EXPECT_EQ(grid->Hint(), "grid hint");
}

TEST_F(GridTest, WithoutAFixedColumnNothingToggles) {
  auto* grid = MakeGrid({"a", "b", "c"}, 0);
  grid->SetHint("grid hint");
  form->Show();
  ProcessEvents();
  TRect first = grid->CellRect(0, 1);
  MouseDown(grid, first.Left + 3, first.Top + 3);
  ProcessEvents();
  MouseMove(grid, first.Left + 3, first.Top + 30, {ssLeft});
  MouseUp(grid, first.Left + 3, first.Top + 30);
  ProcessEvents();
  EXPECT_EQ(Marks(grid), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(grid->Hint(), "grid hint");
  // Setting the selection from code has no effect either, as there is no mark column to hold it.
  grid->SetSelection(1, true);
  EXPECT_FALSE(grid->GetSelection(1));
  grid->SortRows(1, 1);  // nothing to keep the current row by, but no harm
  EXPECT_EQ(grid->Cells(1, 1), "a");
}

TEST_F(GridTest, SelectionIgnoresRowsOutsideTheData) {
  auto* grid = MakeGrid({"a", "b"});
  // Row 0 is the header and row 3 lies past the two data rows; reading, marking and deleting there
  // do nothing.
  EXPECT_FALSE(grid->GetSelection(0));
  grid->SetSelection(3, true);
  grid->SetSelection(0, true);
  EXPECT_EQ(Marks(grid), (std::vector<bool>{false, false}));
  // A row out of range is ignored and not clamped: the current row stays 1 instead of becoming 2.
  grid->SetRowSelection(5);
  EXPECT_EQ(grid->RowSelection(), 1);
  grid->DeleteRow(3);
  grid->DeleteRow(0);
  EXPECT_EQ(grid->DataRowCount(), 2);
  // The refused deletions above must not count as changes; the real one below must.
  EXPECT_FALSE(grid->Modified());
  // Row 2 is marked before row 1 goes, so the mark has to move up together with "b".
  grid->SetSelection(2, true);
  grid->DeleteRow(1);
  EXPECT_TRUE(grid->Modified());
  EXPECT_EQ(grid->Cells(1, 1), "b");
  EXPECT_TRUE(grid->GetSelection(1));
}

TEST_F(GridTest, SortKeepsTheCurrentRowAndMovesMarksWithTheirRows) {
  auto* grid = MakeGrid({"delta", "Alpha", "charlie", "bravo", "echo"});
  grid->SetSelection(1, true);  // delta
  grid->SetSelection(4, true);  // bravo
  grid->SetRowSelection(3);     // charlie, not selected
  grid->SortRows(1, 0);
  std::vector<AnsiString> order;
  for (int32_t r = 1; r <= 5; ++r) order.push_back(grid->Cells(1, r));
  EXPECT_EQ(order, (std::vector<AnsiString>{"Alpha", "bravo", "charlie", "delta", "echo"}));
  // delta moved from row 1 to 4 and bravo from row 4 to 2, and their marks went along.
  EXPECT_EQ(Marks(grid), (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(grid->Cells(1, grid->Row()), "charlie");
  // The current row was not selected, so whatever the sort uses to find it again must not stay
  // behind as a mark.
  EXPECT_EQ(grid->Cells(0, 3), "");

  // By the integers of column 2's objects; the current row is a selected one this time.
  const int32_t keys[] = {30, -5, 7, 100, 0};
  // The rows now read Alpha 30, bravo -5, charlie 7, delta 100 and echo 0. Sorted by these
  // numbers, the marked bravo comes first and the marked delta last.
  for (int32_t r = 1; r <= 5; ++r) grid->SetObjects(2, r, IntToObj(keys[r - 1]));
  grid->SetRowSelection(4);  // delta, selected
  // A negative argument sorts by objects instead of texts. Here -3 stands for column 2, so it is
  // not simply the column number negated.
  grid->SortRows(-3, 1);
  std::vector<intptr_t> sorted;
  for (int32_t r = 1; r <= 5; ++r) sorted.push_back(ObjToInt(grid->Objects(2, r)));
  EXPECT_EQ(sorted, (std::vector<intptr_t>{-5, 0, 7, 30, 100}));
  EXPECT_EQ(grid->Cells(1, grid->Row()), "delta");
  // This time the current row was selected before the sort, so its mark has to survive.
  EXPECT_EQ(grid->Cells(0, grid->Row()), " ");
  EXPECT_EQ(Marks(grid), (std::vector<bool>{true, false, false, false, true}));
}

TEST_F(GridTest, SortNeedsTwoDataRows) {
  auto* grid = MakeGrid({"b"});
  // With a single data row nothing moves, and the mark cell must stay empty too.
  grid->SortRows(1, 0);
  EXPECT_EQ(grid->Cells(0, 1), "");
  EXPECT_EQ(grid->Cells(1, 1), "b");
}

// Members are built in the order of their declaration, so presenter must come before scope, which
// is built from it. Each block in the tests makes its own object and so starts with no requests
// recorded.
struct ScriptedBoxes {
  std::shared_ptr<TScriptedMessageBoxPresenter> presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{presenter};
  std::vector<AnsiString> Texts() const {
    std::vector<AnsiString> texts;
    for (const auto& r : presenter->Requests()) texts.push_back(r.Text);
    return texts;
  }
};

TEST_F(GridTest, FindNextLabelWrapsOnlyWhenTheUserAgrees) {
  const AnsiString endOfList = "End of list was reached. Continue search from beginning?";
  auto* grid = MakeGrid({"a", "b", "c", "d"});
  {
    ScriptedBoxes boxes;
    boxes.presenter->Answer(mrYes);
    grid->SetRowSelection(2);
    grid->FindNextLabel();
    // No row is marked, so after the Yes the search goes all the way round, reports its failure
    // and leaves row 2 current.
    EXPECT_EQ(boxes.Texts(), (std::vector<AnsiString>{endOfList, "No item was selected"}));
    EXPECT_EQ(grid->RowSelection(), 2);
  }
  {
    ScriptedBoxes boxes;
    boxes.presenter->Answer(mrNo);
    grid->FindNextLabel();
    // A No ends the search right after the question, without the second message.
    EXPECT_EQ(boxes.Texts(), std::vector<AnsiString>{endOfList});
  }
  grid->SetSelection(1, true);
  grid->SetSelection(3, true);
  {
    ScriptedBoxes boxes;
    grid->FindNextLabel();  // from row 2 to row 3
    EXPECT_EQ(grid->RowSelection(), 3);
    // The answer is supplied only now because the search before it found row 3 without asking.
    boxes.presenter->Answer(mrYes);
    grid->FindNextLabel();  // past the end, then row 1
    EXPECT_EQ(grid->RowSelection(), 1);
    EXPECT_EQ(boxes.Texts(), std::vector<AnsiString>{endOfList});
  }
  {
    // The current row is looked at last; from the last row the search starts at the top.
    ScriptedBoxes boxes;
    grid->SetSelection(1, false);
    grid->SetSelection(3, false);
    grid->SetSelection(4, true);
    grid->SetRowSelection(4);
    // Nothing follows row 4, so no question is needed to go on at the top. Rows 1 to 3 are
    // unmarked, and the search ends on row 4 itself.
    grid->FindNextLabel();
    EXPECT_EQ(grid->RowSelection(), 4);
    EXPECT_TRUE(boxes.Texts().empty());
  }
}

TEST(GridQuery, WholeWordsStandBetweenNonAlphanumerics) {
  // A hit that is not a whole word does not end the search: in "cat9 cat" the first hit is
  // followed by a 9, but the second one counts. In "aaa" both places for "aa" touch another
  // letter, so neither does. The query may itself start with a character that is not alphanumeric,
  // as "~b" does.
  struct Case {
    AnsiString text, query;
    bool word, expected;
  } cases[] = {
      {"the cat sat", "cat", true, true}, {"concatenate", "cat", true, false},
      {"cat9 cat", "cat", true, true},    {"cat9 xcat", "cat", true, false},
      {"(cat)", "cat", true, true},       {"concatenate", "cat", false, true},
      {"a ~b ~bc", "~b", true, true},     {"~bc x~b", "~b", true, false},
      {"aaa", "aa", true, false},         {"", "x", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContainsQuery(c.text, c.query, c.word), c.expected) << c.text << " / " << c.query;
}

TEST_F(GridTest, StringSearchFindsMovesAndMarks) {
  auto* grid = MakeGrid({"benzene ring", "Benzoic acid", "toluene", "the BENZENE"});
  {
    ScriptedBoxes boxes;
    // The flags after the text stand for matching case, whole words and marking all hits; the last
    // argument is the column. The search starts below the current row 1, so it passes the hit
    // there and stops at row 4.
    grid->StringSearch("benzene", false, true, false, 1);
    EXPECT_EQ(grid->RowSelection(), 4);
    boxes.presenter->Answer(mrYes);
    // Row 4 is the last row, so this search begins at the top without asking and the scripted
    // answer remains for the next one.
    grid->StringSearch("benzene", false, true, false, 1);
    EXPECT_EQ(grid->RowSelection(), 1);
    grid->StringSearch("benzene", true, false, false, 1);  // case matters: only row 1 has it
    EXPECT_EQ(grid->RowSelection(), 1);
    EXPECT_EQ(boxes.Texts().size(), 1u);  // the wrap question of the last search
  }
  {
    ScriptedBoxes boxes;
    boxes.presenter->Answer(mrYes);
    grid->StringSearch("~ben", false, true, false, 1);  // ends: nothing holds it
    // The wrap question may come before this message, so only the last text is compared.
    EXPECT_EQ(boxes.Texts().back(), "Substring was not found");
  }
  {
    ScriptedBoxes boxes;
    grid->SetSelection(3, true);
    // Marking goes through the whole list without a question and adds to the marks already there:
    // rows 1, 2 and 4 hold the text inside a word, and row 3 keeps its earlier mark.
    grid->StringSearch("BENZ", false, false, true, 1);
    EXPECT_EQ(Marks(grid), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(boxes.Texts().empty());
  }
}

TEST_F(GridTest, ModifiedFollowsEditsThatChangeACell) {
  auto* grid = MakeGrid({"a", "def"});
  grid->SetOptions(grid->Options() | goEditing);
  std::vector<std::pair<int32_t, int32_t>> asked;
  // The handler only ever refuses, and only for row 2; for other rows it leaves canShow as it
  // came.
  grid->CanEdit = [&](int32_t col, int32_t row, bool& canShow) {
    asked.push_back({col, row});
    if (row == 2) canShow = false;
  };
  form->Show();
  ProcessEvents();
  grid->SetRow(1);
  grid->SetCol(1);
  grid->SetEditorMode(true);
  ASSERT_TRUE(grid->EditorMode());
  // Modified depends on the cell's text and not on keys pressed, so typing the same letter over
  // itself changes nothing.
  TypeText(grid, "a");  // replaces the selected text with the same
  EXPECT_FALSE(grid->Modified());
  EXPECT_EQ(grid->Cells(1, 1), "a");
  // The first letter replaced the selection, so this one is appended and makes "ab".
  TypeText(grid, "b");
  EXPECT_TRUE(grid->Modified());
  EXPECT_EQ(grid->Cells(1, 1), "ab");
  grid->SetEditorMode(false);

  grid->SetModified(false);
  grid->SetRow(2);
  // The handler refuses row 2, so the editor stays closed although editing is switched on.
  grid->SetEditorMode(true);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(asked.back(), std::make_pair(1, 2));
}

TEST_F(GridTest, ColumnColourFillsDataCellsAndPaintEventFollows) {
  auto* grid = MakeGrid({"", "", ""});
  // A column's colour is kept as an integer in the object of its header cell.
  grid->SetObjects(2, 0, IntToObj(clAqua));
  int paints = 0;
  grid->OnPaint = [&](TObject* sender) {
    EXPECT_EQ(sender, grid);
    ++paints;
  };
  grid->SetSelection(2, true);
  form->Show();
  ProcessEvents();
  QImage image = Grab(grid);
  EXPECT_GT(paints, 0);
  TRect cell = grid->CellRect(2, 3);
  EXPECT_EQ(image.pixelColor(cell.Left + 5, cell.Top + 5), QColor(0, 255, 255));
  // The header cell holds the colour but must not be painted with it.
  TRect header = grid->CellRect(2, 0);
  EXPECT_NE(image.pixelColor(header.Left + 5, header.Top + 5), QColor(0, 255, 255));
  // The selected row's mark shows its picture, the current row's mark the arrow.
  TRect mark = grid->CellRect(0, 2);
  // Row 3 is neither marked nor current, which makes its cell a fair one to compare the mark with.
  TRect plain = grid->CellRect(0, 3);
  EXPECT_NE(image.copy(mark.Left, mark.Top, mark.Width(), mark.Height()),
            image.copy(plain.Left, plain.Top, plain.Width(), plain.Height()));
}

TEST_F(GridTest, RowHeightsAddUpWithTheirGridLines) {
  auto* grid = MakeGrid({"a", "b", "c"});
  grid->SetDefaultRowHeight(20);
  grid->SetRowHeights(2, 30);
  // A row counts its height plus one pixel for its line: three rows of 21, the header among them,
  // and one of 31 make 94.
  EXPECT_EQ(grid->GetRowsTotalHeight(), 21 * 3 + 31);
  // Rows 0 to 2 need 21 + 21 + 31 = 73 pixels. With one pixel less, row 2 is cut off and no longer
  // counts.
  EXPECT_EQ(grid->GetCountForClient(21 + 21 + 31), 3);
  EXPECT_EQ(grid->GetCountForClient(21 + 21 + 30), 2);
  EXPECT_EQ(grid->GetCountForClient(21 * 3 + 31 + 42), 6);  // rows beyond the grid at the default height
}

}  // namespace
