/*
 * Adds, deletes and empties the rows of a grid whose row 0 is the title, clearing cell text and
 * object together so that a blank row carries no object of its former content.
 */
#include "search/ui/queryrows.h"

#include <algorithm>

#include "platform/gui/grids.h"

namespace {

void EmptyRow(TStringGrid* Grid, int32_t Row, const AnsiString& Fill) {
  for (int32_t c = 0; c < Grid->ColCount(); ++c) {
    Grid->SetCells(c, Row, Fill);
    Grid->SetObjects(c, Row, nullptr);
  }
}

}  // namespace

void AddQueryRow(TStringGrid* Grid, const AnsiString& Fill) {
  Grid->SetRowCount(Grid->RowCount() + 1);
  const int32_t row = Grid->RowCount() - 1;
  EmptyRow(Grid, row, Fill);
  Grid->SetRow(row);
  if (Grid->CanFocus()) Grid->SetFocus();
}

bool DeleteQueryRow(TStringGrid* Grid) {
  const int32_t count = Grid->RowCount();
  if (count < 3) {
    if (count > 1) EmptyRow(Grid, 1, AnsiString());
    return false;
  }
  // A current row inside the fixed rows is raised to the first row below them, so the title is not
  // overwritten.
  const int32_t row = std::max(Grid->Row(), Grid->FixedRows());
  for (int32_t r = row; r + 1 < count; ++r)
    for (int32_t c = 0; c < Grid->ColCount(); ++c) {
      Grid->SetCells(c, r, Grid->Cells(c, r + 1));
      Grid->SetObjects(c, r, Grid->Objects(c, r + 1));
    }
  EmptyRow(Grid, count - 1, AnsiString());
  Grid->SetRowCount(count - 1);
  // With 5 rows and row 4 deleted, min(4, 3) makes row 3 current; with row 2 deleted, row 2 stays
  // current.
  Grid->SetRow(std::min(row, count - 2));
  return true;
}

void SetQueryRowCount(TStringGrid* Grid, int32_t Count) {
  // This pass also reaches the rows about to be cut, which the second loop no longer covers.
  for (int32_t r = 1; r < Grid->RowCount(); ++r) EmptyRow(Grid, r, AnsiString());
  Grid->SetRowCount(Count + 1);
  for (int32_t r = 1; r <= Count; ++r) EmptyRow(Grid, r, AnsiString());
}

void ResetQueryRows(TStringGrid* Grid) {
  SetQueryRowCount(Grid, 1);
  Grid->SetCol(Grid->FixedCols());
  Grid->SetRow(1);
}
