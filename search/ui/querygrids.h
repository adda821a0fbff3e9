#pragma once
// Reading the query form's grids and spin edits into query values: grids of numbers (one list a
// column, with upper values for ranges), grids of texts, and grids of list items.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/types.h"

class TLongListar;
class TSpinEdit;
class TStringGrid;
class TStrings;
class TVirtArray;

// The spin edit's value limited to its minimum and maximum; the undefined real when its text is no
// integer.
float GetSpinValue(const TSpinEdit* Spin);

// Reads the data cells (after the fixed rows and columns) into one list a column: TLongListar lists
// take whole numbers, the other lists reals; an empty cell is the undefined value. Upper values are
// read when Upper holds a list for every column: a cell "a...b" (or "a..b") gives a and b, any other
// cell the same value twice. A single data row of empty cells empties the lists. False, with the
// cell selected, for a text that does not parse or an empty value where AllowEmpty is false; false
// for more than 9 data columns or a missing list.
bool ReadGridColumns(TStringGrid* Grid, bool AllowEmpty, const std::vector<TVirtArray*>& Values,
                     const std::vector<TVirtArray*>& Upper);

// The query block a search plug-in's query dialog gets for an array field: Int32 columns, Int32
// rows, then the data cells row by row, 4 bytes each, little-endian: an Int32 for integer fields,
// else a single; an empty cell is the undefined value of its kind. False for a cell that does not
// parse.
bool GridQueryBlock(const TStringGrid* Grid, bool Integers, std::vector<uint8_t>& Block);

// The texts of every data row with a non-empty cell, column after column; with Split a text "a..b"
// gives a and b (a leading point of b dropped, so that "a...b" works too), another text itself and
// an empty upper value. False on an exception.
bool ReadGridStrings(TStringGrid* Grid, TStrings& List, bool Split);

// What a list-item cell becomes: Map(data column from 1, the cell's identifier, its text) gives the
// identifier to search, or a negative value when the item cannot be searched.
using TGridItemMap = std::function<int32_t(int32_t Column, int32_t ID, const AnsiString& Text)>;

// The item identifiers the cells' objects hold, for every data row with an identifier above 0, all
// columns of such a row (0 for an empty cell). With Map each identifier above 0 goes through it; false
// when it refuses one.
bool ReadGridListItems(TStringGrid* Grid, TLongListar& List, const TGridItemMap& Map = {});
