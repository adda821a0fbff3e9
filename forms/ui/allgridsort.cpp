// Sorting the record field grid's rows by a column: numbers with undefined ones first, texts with
// or without case, dates by date. Each row keeps its values, atom list and cell objects.
#include <utility>

#include "forms/ui/allgrid.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"

namespace {

// -1, 0 or 1 with undefined values first.
template <class T>
int32_t CompareDefined(bool UndefA, bool UndefB, T A, T B) {
  if (UndefA || UndefB) return UndefA == UndefB ? 0 : UndefA ? -1 : 1;
  return A < B ? -1 : B < A ? 1 : 0;
}

// A date cell's date; empty or unreadable texts are undefined.
bool CellDate(const AnsiString& Text, TDateTime& Value) {
  const AnsiString trimmed = Trim(Text);
  return !trimmed.empty() && TryStrToDate(trimmed, Value);
}

}  // namespace

int32_t TAllGrid::CompareRows(int32_t ACol, int32_t Row1, int32_t Row2) const {
  const TColomnInfo& info = Column(ACol);
  const auto item = [&](int32_t row) -> const TGridValue& {
    static const TGridValue fresh;
    return row >= 1 && row <= static_cast<int32_t>(info.Values.size())
               ? info.Values[static_cast<size_t>(row - 1)]
               : fresh;
  };
  int32_t result = 0;
  switch (info.FieldType) {
    case ftv::Real:
    case ftv::RealUnits: {
      const float a = item(Row1).R[0], b = item(Row2).R[0];
      result = CompareDefined(IsUndefReal(a), IsUndefReal(b), a, b);
      break;
    }
    case ftv::Integer: {
      const int32_t a = item(Row1).L[0], b = item(Row2).L[0];
      result = CompareDefined(a == UndefInteger, b == UndefInteger, a, b);
      break;
    }
    case ftv::ANSIString: {
      const AnsiString a = Trim(Cells(ACol, Row1)), b = Trim(Cells(ACol, Row2));
      const int order = FIsCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
      result = order < 0 ? -1 : order > 0 ? 1 : 0;
      break;
    }
    case ftv::Date: {
      TDateTime a = 0, b = 0;
      const bool definedA = CellDate(Cells(ACol, Row1), a), definedB = CellDate(Cells(ACol, Row2), b);
      result = CompareDefined(!definedA, !definedB, a, b);
      break;
    }
    default:
      break;
  }
  return FIsAscendent ? result : -result;
}

void TAllGrid::ExchangeRows(int32_t Row1, int32_t Row2) {
  if (Row1 == Row2) return;
  const TObjSlot atoms = Objects(0, Row1);
  SetObjects(0, Row1, Objects(0, Row2));
  SetObjects(0, Row2, atoms);
  for (int32_t c = FixedCols(); c < ColCount(); ++c) {
    const AnsiString text = Cells(c, Row1);
    const TObjSlot object = Objects(c, Row1);
    SetCells(c, Row1, Cells(c, Row2));
    SetObjects(c, Row1, Objects(c, Row2));
    SetCells(c, Row2, text);
    SetObjects(c, Row2, object);
  }
  for (TColomnInfo& info : FColomnInfo) {
    if (!info.HasValues) continue;
    const auto needed = static_cast<size_t>(std::max(Row1, Row2));
    if (info.Values.size() < needed) info.Values.resize(needed);
    std::swap(info.Values[static_cast<size_t>(Row1 - 1)], info.Values[static_cast<size_t>(Row2 - 1)]);
  }
}

void TAllGrid::SortGrid(int32_t ColNumber) {
  if (ColNumber < 1 || ColNumber > ColumnCount() || DataRows() < 2) return;
  // A quicksort around the middle row; the rows move, so the pivot follows its row. The smaller
  // part is sorted first, the larger one in the loop, which bounds the depth.
  auto sort = [&](auto& self, int32_t Low, int32_t High) -> void {
    while (Low < High) {
      int32_t i = Low, j = High, pivot = (Low + High) / 2;
      do {
        while (CompareRows(ColNumber, i, pivot) < 0) ++i;
        while (CompareRows(ColNumber, j, pivot) > 0) --j;
        if (i <= j) {
          ExchangeRows(i, j);
          if (pivot == i)
            pivot = j;
          else if (pivot == j)
            pivot = i;
          ++i;
          --j;
        }
      } while (i <= j);
      if (j - Low < High - i) {
        self(self, Low, j);
        Low = i;
      } else {
        self(self, i, High);
        High = j;
      }
    }
  };
  sort(sort, FixedRows(), RowCount() - 1);
  Invalidate();
}
