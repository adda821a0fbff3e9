#include "records/convertcells.h"

#include "core/undef.h"
#include "records/rowcells.h"

namespace {

bool IsStringType(int32_t type) {
  return type == ftv::ANSIString || type == ftv::FileLink;
}

bool IsNumberType(int32_t type) {
  return type == ftv::Real || type == ftv::RealUnits || type == ftv::Integer;
}

bool IsRowType(int32_t type) {
  return IsNumberType(type) || type == ftv::List || type == ftv::Boolean;
}

// An array with the storage its rows live in.
bool HasStorage(const TSingleEntry& E) {
  return IsStringType(E.FFieldType) ? static_cast<bool>(E.FStrings) : static_cast<bool>(E.FRows);
}

uint32_t Ends(const TSingleEntry& E) {
  return E.FIsRange ? 2 : 1;
}

// The midpoint of two converted ends when both are defined, else the low end.
TCell Midpoint(const TCell& low, const TCell& high, bool asSingle) {
  if (!low.Defined || !high.Defined) return low;
  TCell mid = low;
  mid.Number =
      asSingle ? static_cast<double>((static_cast<float>(low.Number) + static_cast<float>(high.Number)) / 2)
               : (low.Number + high.Number) / 2;
  return mid;
}

// Writes the two ends of one destination cell (row 0: the single value).
void PutCell(TSingleEntry& D, uint32_t row, uint32_t column, const TCell& low, const TCell& high) {
  const uint32_t k = column * Ends(D);
  switch (D.FFieldType) {
    case ftv::Real:
    case ftv::RealUnits:
      if (row == 0) {
        D.FR[0] = CellReal(low);
        if (D.FIsRange) D.FR[1] = CellReal(high);
      } else {
        PutRowCell(*D.FRows, row, k, CellReal(low));
        if (D.FIsRange) PutRowCell(*D.FRows, row, k + 1, CellReal(high));
      }
      return;
    case ftv::Integer:
    case ftv::List:
      if (row == 0) {
        D.FL[0] = CellInteger(low);
        if (D.FIsRange) D.FL[1] = CellInteger(high);
      } else {
        PutRowCell(*D.FRows, row, k, CellInteger(low));
        if (D.FIsRange) PutRowCell(*D.FRows, row, k + 1, CellInteger(high));
      }
      return;
    case ftv::Boolean:
      if (row == 0) {
        D.FB = low.Flag;
      } else {
        D.FRows->ItemPtr(row)[column] = low.Flag ? 1 : 0;
      }
      return;
    case ftv::ANSIString:
    case ftv::FileLink:
      if (row == 0) {
        D.FS[0] = low.Text;
        if (D.FIsRange) D.FS[1] = high.Text;
      } else {
        const auto first = static_cast<int32_t>(((row - 1) * D.FArraySize) * Ends(D) + k);
        D.FStrings->SetStrings(first, low.Text);
        if (D.FIsRange) D.FStrings->SetStrings(first + 1, high.Text);
      }
      return;
    default:
      return;
  }
}

// Appends n rows of empty cells (undefined numbers, false, empty texts), each with an empty atom
// list when the value is atom-assigned.
void AppendEmptyRows(TSingleEntry& D, uint32_t n) {
  if (IsStringType(D.FFieldType)) {
    const uint32_t cells = D.FArraySize * Ends(D);
    for (uint32_t r = 0; r < n; ++r) {
      for (uint32_t k = 0; k < cells; ++k) {
        if (k == 0 && D.FIsAtomAssigned) {
          D.FStrings->AddObject("", new TListar(0));
        } else {
          D.FStrings->Add("");
        }
      }
      ++D.FNRow;
    }
    return;
  }
  for (uint32_t r = 0; r < n; ++r) D.AddEmptyRow();
}

}  // namespace

TCell SourceCell(const TSingleEntry& S, uint32_t Row, uint32_t Column, bool High) {
  TCell cell;
  const uint32_t k = Column * Ends(S) + (High && S.FIsRange ? 1 : 0);
  switch (S.FFieldType) {
    case ftv::Real:
    case ftv::RealUnits: {
      const float v = Row == 0 ? S.FR[High && S.FIsRange ? 1 : 0] : RowCell<float>(*S.FRows, Row, k);
      cell.Defined = v != UndefReal;
      cell.Number = v;
      break;
    }
    case ftv::Integer:
    case ftv::List: {
      const int32_t v = Row == 0 ? S.FL[High && S.FIsRange ? 1 : 0] : RowCell<int32_t>(*S.FRows, Row, k);
      cell.Defined = v != UndefInteger;
      cell.Number = v;
      break;
    }
    case ftv::Boolean:
      // One byte a column, whatever the range flag says.
      cell.Flag = Row == 0 ? S.FB : S.FRows->ItemPtr(Row)[Column] != 0;
      cell.Number = cell.Flag ? 1 : 0;
      cell.Defined = true;
      break;
    case ftv::ANSIString:
    case ftv::FileLink: {
      if (Row == 0) {
        cell.Text = S.FS[High && S.FIsRange ? 1 : 0];
      } else {
        const auto index = static_cast<int32_t>((Row - 1) * S.FArraySize * Ends(S) + k);
        if (index < S.FStrings->Count()) cell.Text = S.FStrings->Strings(index);
      }
      cell.Defined = true;
      break;
    }
    default:
      break;
  }
  return cell;
}

float CellReal(const TCell& Cell) {
  return Cell.Defined ? static_cast<float>(Cell.Number) : UndefReal;
}

int32_t CellInteger(const TCell& Cell) {
  return Cell.Defined ? RealToIntUndef(Cell.Number) : UndefInteger;
}

bool ConvertValueCells(TSingleEntry& D, const TSingleEntry& S, THighEnd HighEnd,
                       const std::function<TCell(const TCell&, uint32_t)>& Rule) {
  const bool sArray = S.IsArrayValue(), dArray = D.IsArrayValue();
  if ((sArray && !HasStorage(S)) || (dArray && !HasStorage(D))) return false;
  if (dArray && !IsRowType(D.FFieldType) && !IsStringType(D.FFieldType)) return false;
  const bool numberDestination = IsNumberType(D.FFieldType);
  // The destination's two ends from a source cell's converted ends.
  const auto put = [&](uint32_t row, uint32_t column, const TCell& low, const TCell& high, bool sourceRange) {
    if (D.FIsRange) {
      TCell top = high;
      if (HighEnd == THighEnd::SameAsLow || !sourceRange) top = low;
      if (HighEnd == THighEnd::Undefined) top = TCell{};
      PutCell(D, row, column, low, top);
    } else {
      const TCell one =
          sourceRange && numberDestination ? Midpoint(low, high, D.FFieldType != ftv::Integer) : low;
      PutCell(D, row, column, one, one);
    }
  };
  const auto convert = [&](uint32_t row, uint32_t column, TCell& low, TCell& high) {
    low = Rule(SourceCell(S, row, column, false), column);
    high = S.FIsRange ? Rule(SourceCell(S, row, column, true), column) : low;
  };
  const auto copyAtoms = [&](uint32_t dRow, uint32_t sRow) {
    if (!D.FIsAtomAssigned || !S.FIsAtomAssigned) return;
    const TRowAssignment atoms = S.ReturnAssignment(sArray ? static_cast<int32_t>(sRow) : 1);
    if (dArray) {
      D.SetAssignment(static_cast<int32_t>(dRow), atoms.get());
    } else if (D.FAAss && atoms) {
      D.FAAss->Assign(*atoms.get());
    }
  };
  TCell low, high;
  if (!dArray) {
    if (sArray && S.FNRow == 0) return true;
    convert(sArray ? 1 : 0, 0, low, high);
    put(0, 0, low, high, S.FIsRange);
    copyAtoms(0, 1);
    return true;
  }
  const uint32_t rows = sArray ? S.FNRow : 1;
  const uint32_t firstRow = D.FNRow + 1;
  AppendEmptyRows(D, rows);
  for (uint32_t r = 0; r < rows; ++r) {
    const uint32_t columns = sArray ? D.FArraySize : 1;
    for (uint32_t c = 0; c < columns; ++c) {
      if (sArray && c >= S.FArraySize) continue;  // the row's empty cell stays
      convert(sArray ? r + 1 : 0, c, low, high);
      put(firstRow + r, c, low, high, S.FIsRange);
    }
    copyAtoms(firstRow + r, r + 1);
  }
  return true;
}
