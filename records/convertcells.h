#pragma once
// The common shape of the converters between field types: which cells of the source go into which
// cells of the destination, for single values and arrays, ranges and atom lists. Each converter
// gives only the rule that turns one source cell into one destination cell.

#include <cstdint>

#include "platform/rtl/types.h"
#include "records/singleentry.h"

// One cell on its way between two values: a number, a flag or a text, or undefined.
struct TCell {
  bool Defined = false;
  double Number = 0;
  bool Flag = false;
  AnsiString Text;
};

// What the high end of a range destination takes.
enum class THighEnd { FromSource, SameAsLow, Undefined };

// The raw cell of S (row 0: the single value; column 0-based; High: the range end): the number of a
// Real, Real+units, Integer or List value, the flag (and 1 or 0) of a Boolean value, the text of an
// ANSIString or FileLink value.
TCell SourceCell(const TSingleEntry& S, uint32_t Row, uint32_t Column, bool High);

// The number of the destination's type made from a converted cell.
float CellReal(const TCell& Cell);
int32_t CellInteger(const TCell& Cell);

// Runs the shapes of a conversion from S into D with Rule(raw cell, column) -> converted cell: single
// into single, the first cell of an array into a single value, a single value into one row, and
// array rows into array rows (columns beyond S's undefined, columns beyond D's passed over). False
// when an array lacks its rows.
bool ConvertValueCells(TSingleEntry& D, const TSingleEntry& S, THighEnd HighEnd,
                       const std::function<TCell(const TCell&, uint32_t)>& Rule);
