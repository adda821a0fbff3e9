/*
 * Drives a string grid of known size and contents with mouse, keys and scroll bars, then checks
 * geometry, drawing states, selection, scrolling, editing and row moves. Pixel positions follow
 * from the sizes set in the fixture plus one-pixel lines, so the expected numbers can be worked
 * out by hand. Mouse tests turn a cell into a point through CellRect, which works for cells in
 * view. Events are recorded in lists, so a test sees how often a handler ran as well as the final
 * state.
 */
#include "platform/gui/grids.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <set>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// Column 0 and row 0 are fixed, so the first ordinary cell is (1, 1), where the current cell
// starts. A cell's text is its original "column:row", which shows where a row came from after it
// has moved.
class GridTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(50, 50, 500, 400);
    grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 400, 300);
    grid->SetColCount(4);
    grid->SetRowCount(20);
    grid->SetDefaultColWidth(60);
    grid->SetDefaultRowHeight(20);
    for (int32_t r = 0; r < 20; ++r)
      for (int32_t c = 0; c < 4; ++c) grid->SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
  }
  void TearDown() override { delete form; }

  // The centre of a cell in client coordinates.
  TPoint Centre(int32_t c, int32_t r) const {
    // A cell scrolled out of view has an empty rectangle, so its centre would come out as (0, 0),
    // inside the fixed corner.
    TRect rect = grid->CellRect(c, r);
    return Point((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
  }

  TForm* form = nullptr;
  TStringGrid* grid = nullptr;
};

TEST_F(GridTest, CellGeometryFollowsFixedRowsColumnsAndLines) {
  EXPECT_EQ(grid->CellRect(0, 0), Rect(0, 0, 60, 20));
  // A column takes 60 pixels plus a line and a row 20 plus a line: column 2 starts at 2 * 61 = 122
  // and row 1 at 21.
  EXPECT_EQ(grid->CellRect(2, 1), Rect(122, 21, 182, 41));  // one-pixel lines between cells
  int32_t c = -1, r = -1;
  grid->MouseToCell(125, 25, c, r);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 1);
  grid->SetTopRow(5);
  EXPECT_EQ(grid->CellRect(1, 1), TRect{});  // scrolled out of view
  // Row 5 is now the first row below the fixed one and takes the place row 1 had.
  EXPECT_EQ(grid->CellRect(1, 5).Top, 21);
  EXPECT_EQ(grid->MouseCoord(70, 5), (TGridCoord{1, 0}));  // the fixed row stays
}

TEST_F(GridTest, DrawCellReachesEveryVisibleCellWithItsState) {
  std::set<std::pair<int32_t, int32_t>> fixed, focused, all;
  grid->OnDrawCell = [&](TObject*, int32_t c, int32_t r, const TRect&, TGridDrawState s) {
    all.insert({c, r});
    if (s & gdFixed) fixed.insert({c, r});
    if (s & gdFocused) focused.insert({c, r});
  };
  form->Show();
  // The focus is needed for gdFocused to be reported.
  grid->SetFocus();
  ProcessEvents();
  Grab(form);
  EXPECT_TRUE(all.count({3, 10}));
  // Row 19 would start at 19 * 21 = 399, beyond the grid's height of 300, while row 10 starts at
  // 210.
  EXPECT_FALSE(all.count({3, 19}));  // below the visible rows
  EXPECT_TRUE(fixed.count({0, 5}));
  EXPECT_TRUE(fixed.count({2, 0}));
  EXPECT_FALSE(fixed.count({1, 1}));
  EXPECT_EQ(focused, (std::set<std::pair<int32_t, int32_t>>{{1, 1}}));
}

TEST_F(GridTest, ClickingACellAsksSelectCellAndMovesTheCurrentCell) {
  form->Show();
  std::vector<std::pair<int32_t, int32_t>> asked;
  grid->OnSelectCell = [&](TObject*, int32_t c, int32_t r, bool& can) {
    asked.push_back({c, r});
    // The handler may refuse a cell through the reference; here row 3 is refused, so the second
    // click leaves the current cell at (2, 4).
    can = r != 3;
  };
  TPoint p = Centre(2, 4);
  Click(grid, p.X, p.Y);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 4);
  p = Centre(1, 3);
  Click(grid, p.X, p.Y);
  EXPECT_EQ(grid->Row(), 4);  // refused
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{2, 4}, {1, 3}}));
}

TEST_F(GridTest, KeysMoveTheCurrentCellAndScroll) {
  form->Show();
  grid->SetFocus();
  PressKey(grid, VK_DOWN);
  PressKey(grid, VK_RIGHT);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Col(), 2);
  // Ctrl+End goes to the last row, which does not fit below the first one, so the grid must also
  // scroll until that cell has a rectangle.
  PressKey(grid, VK_END, {ssCtrl});
  EXPECT_EQ(grid->Row(), 19);
  EXPECT_GT(grid->TopRow(), 1);
  EXPECT_NE(grid->CellRect(2, 19), TRect{});
}

// A grid that refuses the user's scrolling while Locked.
class TLockedGrid : public TStringGrid {
 public:
  using TStringGrid::TStringGrid;
  bool Locked = false;

 protected:
  // Consulted when the user scrolls. SetTopRow in the test below goes through even while Locked is
  // set.
  bool CanScroll(bool /*Vertical*/) override { return !Locked; }
};

TEST_F(GridTest, AGridThatRefusesScrollingKeepsItsTopRowAndItsBar) {
  auto* locked = new TLockedGrid(form);
  locked->SetParent(form);
  // Far too small for 30 rows and 12 columns, so both scroll bars are needed.
  locked->SetBounds(0, 0, 200, 100);
  locked->SetRowCount(30);
  locked->SetColCount(12);
  form->Show();
  QScrollBar* rows = nullptr;
  QScrollBar* cols = nullptr;
  for (QScrollBar* bar : locked->Widget()->findChildren<QScrollBar*>())
    (bar->orientation() == Qt::Vertical ? rows : cols) = bar;
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(cols, nullptr);
  locked->Locked = true;
  // Moving the bar's value stands in for the user dragging it. A refusal has to put the bar back
  // as well, or it would show a position the grid is not at.
  rows->setValue(10);
  cols->setValue(5);
  EXPECT_EQ(locked->TopRow(), 1);
  EXPECT_EQ(locked->LeftCol(), 1);
  // The bars count in rows and columns, not pixels, and start at 1, the first one that is not
  // fixed.
  EXPECT_EQ(rows->value(), 1);
  EXPECT_EQ(cols->value(), 1);
  // Code still scrolls it, and the user does once it allows.
  locked->SetTopRow(4);
  EXPECT_EQ(locked->TopRow(), 4);
  locked->Locked = false;
  rows->setValue(10);
  cols->setValue(5);
  EXPECT_EQ(locked->TopRow(), 10);
  EXPECT_EQ(locked->LeftCol(), 5);
}

TEST_F(GridTest, InPlaceEditingWritesTheCell) {
  grid->SetOptions(grid->Options() | goEditing);
  std::vector<AnsiString> edits;
  grid->OnSetEditText = [&](TObject*, int32_t, int32_t, const AnsiString& v) { edits.push_back(v); };
  form->Show();
  grid->SetFocus();
  TypeText(grid, "x");  // typing on a cell starts the editor with the character
  ASSERT_TRUE(grid->EditorMode());
  TypeText(grid, "yz");
  // The cell is written while the editor is still open, before Enter.
  EXPECT_EQ(grid->Cells(1, 1), "xyz");
  EXPECT_EQ(edits.back(), "xyz");
  PressKey(grid, VK_RETURN);
  EXPECT_FALSE(grid->EditorMode());
  // Closing the editor does not empty it.
  EXPECT_EQ(grid->InplaceEditor()->Text(), "xyz");
}

TEST_F(GridTest, ATextSetOnTheEditedCellShowsInItsEditor) {
  grid->SetOptions(grid->Options() | goEditing);
  // A handler that refuses digits puts the cell's old text back while the user types.
  grid->OnSetEditText = [&](TObject*, int32_t c, int32_t r, const AnsiString& v) {
    // Runs for each change of the edited text. At "ab7" it sets the very cell being edited from
    // within the editor's own event, and the editor must take over "kept" without losing it to the
    // typed text.
    if (v.find_first_of("0123456789") != AnsiString::npos) grid->SetCells(c, r, "kept");
  };
  form->Show();
  grid->SetFocus();
  TypeText(grid, "a");  // starts the editor
  TypeText(grid, "b");
  EXPECT_EQ(grid->InplaceEditor()->Text(), "ab");
  TypeText(grid, "7");
  EXPECT_EQ(grid->Cells(1, 1), "kept");
  EXPECT_EQ(grid->InplaceEditor()->Text(), "kept");
  // Another cell's text leaves the editor alone.
  grid->SetCells(2, 1, "other");
  EXPECT_EQ(grid->InplaceEditor()->Text(), "kept");
}

TEST_F(GridTest, ColumnsSizeAndRowsMoveWithTheMouse) {
  grid->SetOptions(grid->Options() | goColSizing | goRowMoving);
  std::vector<std::pair<int32_t, int32_t>> moved;
  grid->OnRowMoved = [&](TObject*, int32_t from, int32_t to) { moved.push_back({from, to}); };
  form->Show();
  // Drag the right border of column 1 (at x = 121) in the fixed row to x = 150.
  MouseDown(grid, 121, 10);
  EXPECT_EQ(grid->GridState(), gsColSizing);
  MouseMove(grid, 150, 10, {ssLeft});
  MouseUp(grid, 150, 10);
  // The border moves by 150 - 121 = 29 pixels, so the width goes from 60 to 89.
  EXPECT_EQ(grid->ColWidths(1), 89);
  // Drag row 2 by its fixed cell down onto row 4.
  TPoint from = Centre(0, 2), to = Centre(0, 4);
  MouseDown(grid, from.X, from.Y);
  MouseMove(grid, to.X, to.Y, {ssLeft});
  MouseUp(grid, to.X, to.Y);
  EXPECT_EQ(moved, (std::vector<std::pair<int32_t, int32_t>>{{2, 4}}));
  // The row is moved, not swapped: old row 2 lands at 4, and old rows 3 and 4 each move up by one.
  EXPECT_EQ(grid->Cells(1, 4), "1:2");
  EXPECT_EQ(grid->Cells(1, 2), "1:3");
}

TEST_F(GridTest, RowsAsStringListsExchangeTextsAndObjects) {
  grid->SetObjects(1, 5, TObjSlot::FromInt(55));
  TStringList temp;
  // Rows gives a live view whose Assign writes into the grid, so row 5 needs a separate copy
  // before row 6 overwrites it.
  temp.Assign(*grid->Rows(5));
  grid->Rows(5)->Assign(*grid->Rows(6));
  grid->Rows(6)->Assign(temp);
  EXPECT_EQ(grid->Cells(2, 5), "2:6");
  EXPECT_EQ(grid->Cells(2, 6), "2:5");
  // The object travels with the texts: it was set in row 5 and is found in row 6 after the
  // exchange.
  EXPECT_EQ(ObjToInt(grid->Objects(1, 6)), 55);
  grid->DeleteRow(6);
  EXPECT_EQ(grid->RowCount(), 19);
  // The rows below close the gap, so old row 7 is now at index 6.
  EXPECT_EQ(grid->Cells(2, 6), "2:7");
}

}  // namespace
