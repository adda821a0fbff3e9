#pragma once
// The rows of the query form's grids: a title row, then the query rows, at most 65,500 rows in all.

#include <cstdint>

#include "platform/rtl/types.h"

class TStringGrid;

constexpr int32_t MaxQueryRows = 65500;

// One more row, made current, each cell set to Fill and without an object; the grid gets the focus.
void AddQueryRow(TStringGrid* Grid, const AnsiString& Fill = AnsiString());
// With one query row left, its cells and objects are emptied (false); else the current row goes,
// the rows after it move up with their objects, and the current row keeps its number or becomes the
// new last row (true).
bool DeleteQueryRow(TStringGrid* Grid);
// Empties every query cell and object and cuts the grid to its title row and one query row, which
// becomes current.
void ResetQueryRows(TStringGrid* Grid);
// Count query rows after the title row, all empty and without objects.
void SetQueryRowCount(TStringGrid* Grid, int32_t Count);
