// The query form's readers of grids and spin edits.
#include "search/ui/querygrids.h"

#include <algorithm>
#include <exception>

#include "core/undef.h"
#include "core/virtarray.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/grids.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace {

// ReadGridColumns refuses a grid with more data columns than this.
constexpr int32_t MaxQueryColumns = 9;

// Whether every data cell of the grid's only data row is empty.
bool OnlyAnEmptyRow(const TStringGrid* Grid) {
  // A grid with no data rows, or with several empty ones, gives false.
  if (Grid->RowCount() - Grid->FixedRows() != 1) return false;
  for (int32_t c = Grid->FixedCols(); c < Grid->ColCount(); ++c)
    if (!Grid->Cells(c, Grid->FixedRows()).empty()) return false;
  return true;
}

// Cells are not trimmed, so a row holding only spaces counts as filled.
bool RowIsEmpty(const TStringGrid* Grid, int32_t Row) {
  for (int32_t c = Grid->FixedCols(); c < Grid->ColCount(); ++c)
    if (!Grid->Cells(c, Row).empty()) return false;
  return true;
}

// Reads Text into item Index of List (a TLongListar takes whole numbers, any other list reals);
// false for text that does not parse. Empty reports an empty text.
bool PutValue(TVirtArray* List, uint32_t Index, const AnsiString& Text, bool& Empty) {
  Empty = Trim(Text).empty();
  if (auto* integers = dynamic_cast<TLongListar*>(List)) {
    int32_t v = UndefInteger;
    if (!TextToInt(Text, v)) return false;
    integers->PutData(Index, v);
    return true;
  }
  double v = UndefDouble;
  if (!TextToReal(Text, v)) return false;
  // The cast is unchecked: a list that is not a TLongListar has to be a TFloatListar.
  static_cast<TFloatListar*>(List)->PutData(Index, static_cast<float>(v));
  return true;
}

}  // namespace

float GetSpinValue(const TSpinEdit* Spin) {
  int32_t v = 0;
  if (!TryStrToInt(Trim(Spin->Text()), v)) return UndefReal;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With limits 0 and 100, a typed 150 gives 100; with a minimum of 5 and a maximum of
  // 0, the result is 5.
  return static_cast<float>(std::clamp(v, Spin->MinValue(), std::max(Spin->MinValue(), Spin->MaxValue())));
}

// Data column k fills Values[k], and data row r becomes item r, counted from 1. On a bad cell the
// grid's cursor is moved to it and the lists keep what was read so far.
bool ReadGridColumns(TStringGrid* Grid, bool AllowEmpty, const std::vector<TVirtArray*>& Values,
                     const std::vector<TVirtArray*>& Upper) {
  const int32_t columns = Grid->ColCount() - Grid->FixedCols(), rows = Grid->RowCount() - Grid->FixedRows();
  if (columns > MaxQueryColumns || columns < 0 || rows < 0) return false;
  if (static_cast<int32_t>(Values.size()) < columns) return false;
  for (int32_t k = 0; k < columns; ++k)
    if (Values[static_cast<size_t>(k)] == nullptr) return false;
  // Ranges are split only when Upper has a list for every column; otherwise a cell goes to the
  // parser whole, dots included.
  bool readUpper = static_cast<int32_t>(Upper.size()) >= columns;
  for (int32_t k = 0; readUpper && k < columns; ++k) readUpper = Upper[static_cast<size_t>(k)] != nullptr;
  // A lone empty row means no rows at all: the lists become empty and the read succeeds, even when
  // AllowEmpty is false.
  const auto count = static_cast<uint32_t>(OnlyAnEmptyRow(Grid) ? 0 : rows);
  for (int32_t k = 0; k < columns; ++k) {
    Values[static_cast<size_t>(k)]->ReDim(count);
    if (readUpper) Upper[static_cast<size_t>(k)]->ReDim(count);
  }
  for (uint32_t r = 1; r <= count; ++r)
    for (int32_t k = 0; k < columns; ++k) {
      const int32_t col = Grid->FixedCols() + k, row = Grid->FixedRows() + static_cast<int32_t>(r) - 1;
      const AnsiString cell = Grid->Cells(col, row);
      // Without dots both ends get the same text, so "4" reads as the range 4 to 4.
      AnsiString value = cell, upper = cell;
      if (readUpper) {
        if (const size_t dots = cell.find(".."); dots != AnsiString::npos) {
          value = cell.substr(0, dots);
          upper = cell.substr(dots + 2);
          // Accepts three dots as well: "1...3" splits at the first two, leaving ".3", and becomes
          // 1 to 3. A bound typed as ".5" therefore loses its point and reads as 5.
          if (!upper.empty() && upper[0] == '.') upper.erase(0, 1);
        }
      }
      bool emptyValue = false, emptyUpper = false;
      bool good = PutValue(Values[static_cast<size_t>(k)], r, value, emptyValue);
      if (good && readUpper) good = PutValue(Upper[static_cast<size_t>(k)], r, upper, emptyUpper);
      if (!good || (!AllowEmpty && (emptyValue || emptyUpper))) {
        Grid->SetCol(col);
        Grid->SetRow(row);
        return false;
      }
    }
  return true;
}

// Adds the cells row by row, skipping empty rows. With Split each cell gives exactly two strings,
// so a row of "a..b" and "c" gives a, b, c and an empty string; unlike in ReadGridColumns, a
// single value is not repeated as the upper end.
bool ReadGridStrings(TStringGrid* Grid, TStrings& List, bool Split) {
  try {
    List.Clear();
    if (OnlyAnEmptyRow(Grid)) return true;
    for (int32_t r = Grid->FixedRows(); r < Grid->RowCount(); ++r) {
      if (RowIsEmpty(Grid, r)) continue;
      for (int32_t c = Grid->FixedCols(); c < Grid->ColCount(); ++c) {
        const AnsiString text = Grid->Cells(c, r);
        if (!Split) {
          List.Add(text);
          continue;
        }
        const size_t dots = text.find("..");
        if (dots == AnsiString::npos) {
          List.Add(text);
          List.Add(AnsiString());
          continue;
        }
        AnsiString upper = text.substr(dots + 2);
        if (!upper.empty() && upper[0] == '.') upper.erase(0, 1);
        List.Add(text.substr(0, dots));
        List.Add(upper);
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Keeps only rows where some cell carries a positive id, and stores them row after row. With two
// columns, the rows (5, 0), (0, 0) and (0, 8) give 5, 0, 0, 8.
bool ReadGridListItems(TStringGrid* Grid, TLongListar& List, const TGridItemMap& Map) {
  auto id = [Grid](int32_t c, int32_t r) { return static_cast<int32_t>(Grid->Objects(c, r).AsInt()); };
  std::vector<int32_t> rows;
  for (int32_t r = Grid->FixedRows(); r < Grid->RowCount(); ++r)
    for (int32_t c = Grid->FixedCols(); c < Grid->ColCount(); ++c)
      if (id(c, r) > 0) {
        rows.push_back(r);
        break;
      }
  const int32_t columns = std::max(Grid->ColCount() - Grid->FixedCols(), 0);
  List.ReDim(static_cast<uint32_t>(rows.size()) * static_cast<uint32_t>(columns));
  uint32_t index = 0;
  for (const int32_t r : rows)
    for (int32_t c = Grid->FixedCols(); c < Grid->ColCount(); ++c) {
      // A cell without an item is stored as 0 and is not passed to Map.
      int32_t item = std::max(id(c, r), 0);
      if (item > 0 && Map) {
        // Map gets the data column counted from 1. A negative answer ends the read, with the list
        // already resized and partly filled.
        item = Map(c - Grid->FixedCols() + 1, item, Grid->Cells(c, r));
        if (item < 0) return false;
      }
      List.PutData(++index, item);
    }
  return true;
}

// Writes the column count, the row count and then the cells row by row, 4 bytes each: 2 columns
// and 3 rows take 8 + 24 = 32 bytes. Block is assigned only at the end, so a cell that does not
// parse leaves it unchanged.
bool GridQueryBlock(const TStringGrid* Grid, bool Integers, std::vector<uint8_t>& Block) {
  TMemoryStream s;
  s.WriteInt32(Grid->ColCount() - Grid->FixedCols());
  s.WriteInt32(Grid->RowCount() - Grid->FixedRows());
  for (int32_t r = Grid->FixedRows(); r < Grid->RowCount(); ++r)
    for (int32_t c = Grid->FixedCols(); c < Grid->ColCount(); ++c) {
      const AnsiString text = Grid->Cells(c, r);
      if (Integers) {
        int32_t value = 0;
        if (!TextToInt(text, value)) return false;
        s.WriteInt32(value);
      } else {
        double value = 0;
        if (!TextToReal(text, value)) return false;
        s.WriteSingle(static_cast<float>(value));
      }
    }
  const auto* bytes = static_cast<const uint8_t*>(s.Memory());
  Block.assign(bytes, bytes + s.Size());
  return true;
}
