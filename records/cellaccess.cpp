// Single cells of a value: as a Variant for the expression evaluator, and as a text and a number for
// the atom-property search and the merging of texts.

#include "core/undef.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/variant.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "schema/listmain.h"

namespace {

bool IsStringType(int32_t type) {
  return type == ftv::ANSIString || type == ftv::FileLink;
}

// The text and number of a cell of two ends (one of them for a cell without a range).
void RangeCell(float start, float end, bool isRange, AnsiString& text, float& number) {
  if (!isRange) {
    number = start;
    text = RealToText(start);
    return;
  }
  if (start != UndefReal && end != UndefReal) {
    number = (start + end) / 2;
    text = RealToText(start) + "..." + RealToText(end);
  } else if (start != UndefReal || end != UndefReal) {
    number = start != UndefReal ? start : end;
    text = RealToText(number);
  }
}

AnsiString IntegerText(int32_t value) {
  return value == UndefInteger ? AnsiString() : AnsiString(std::to_string(value));
}

void IntegerRangeCell(int32_t start, int32_t end, bool isRange, AnsiString& text, float& number) {
  if (!isRange) {
    number = IntToRealUndef(start);
    text = IntegerText(start);
    return;
  }
  if (start != UndefInteger && end != UndefInteger) {
    number = (IntToRealUndef(start) + IntToRealUndef(end)) / 2;
    text = IntegerText(start) + "..." + IntegerText(end);
  } else if (start != UndefInteger || end != UndefInteger) {
    const int32_t defined = start != UndefInteger ? start : end;
    number = IntToRealUndef(defined);
    text = IntegerText(defined);
  }
}

// The ends of cell (r, c) of a Real or Real+units value (a single value: r and c are 1 and 0), a
// Real+units column in its own unit; the end is undefined without a range.
void RealEnds(const TSingleEntry& E, bool array, uint32_t r, uint32_t c, float& start, float& end) {
  const uint32_t ends = E.FIsRange ? 2 : 1;
  start = array ? RowCell<float>(*E.FRows, r, c * ends) : E.FR[0];
  end = !E.FIsRange ? UndefReal : array ? RowCell<float>(*E.FRows, r, c * ends + 1) : E.FR[1];
  if (E.FFieldType == ftv::RealUnits) {  // each column in its own unit
    const uint32_t unit = array ? c : 0;
    start = E.Recalculate(start, E.FUnitMeasure[unit], E.FUnitPointer[unit]);
    end = E.Recalculate(end, E.FUnitMeasure[unit], E.FUnitPointer[unit]);
  }
}

void IntegerEnds(const TSingleEntry& E, bool array, uint32_t r, uint32_t c, int32_t& start, int32_t& end) {
  const uint32_t ends = E.FIsRange ? 2 : 1;
  start = array ? RowCell<int32_t>(*E.FRows, r, c * ends) : E.FL[0];
  end = !E.FIsRange ? UndefInteger : array ? RowCell<int32_t>(*E.FRows, r, c * ends + 1) : E.FL[1];
}

// The number of a cell of two ends: the start, for a range the mean of the ends defined.
float RangeNumber(float start, float end, bool isRange) {
  if (!isRange || end == UndefReal) return start;
  return start == UndefReal ? end : (start + end) / 2;
}

}  // namespace

float TSingleEntry::PropNumber(int32_t RowNo, int32_t ColNo) const {
  const bool array = IsArrayValue();
  if (RowNo < 1 || ColNo < 1 || RowNo > (array ? FNRow : 1) || ColNo > (array ? FArraySize : 1)) return UndefReal;
  const auto r = static_cast<uint32_t>(RowNo);
  const auto c = static_cast<uint32_t>(ColNo - 1);
  if (array && !(FRows && FRows->MaxIndex() >= r)) return UndefReal;
  switch (FFieldType) {
    case ftv::Real:
    case ftv::RealUnits: {
      float start = UndefReal, end = UndefReal;
      RealEnds(*this, array, r, c, start, end);
      return RangeNumber(start, end, FIsRange);
    }
    case ftv::Integer: {
      int32_t start = UndefInteger, end = UndefInteger;
      IntegerEnds(*this, array, r, c, start, end);
      return RangeNumber(IntToRealUndef(start), IntToRealUndef(end), FIsRange);
    }
    default:
      return UndefReal;
  }
}

AnsiString TSingleEntry::ReferenceName(int32_t ID, bool NumberWithoutList) const {
  if (FUnitPointer[0] != nullptr) return FUnitPointer[0]->GetIDName(ID);
  return NumberWithoutList ? IntegerText(ID) : AnsiString();
}

// The reference ID of a DatabaseLink row (0-based): its size on the first string, its sign on the second.
int32_t TSingleEntry::LinkRowID(int32_t Row) const {
  auto id = static_cast<int32_t>(ObjToInt(FStrings->Objects(2 * Row)));
  if (ObjToInt(FStrings->Objects(2 * Row + 1)) != 0) id = -id;
  return id;
}

Variant TSingleEntry::GetValue(int32_t Index) const {
  if (Index < 1) return {};
  const bool array = IsArrayValue();
  switch (FFieldType) {
    case ftv::Real:
    case ftv::Integer: {
      if (!array) return FFieldType == ftv::Real ? Variant(static_cast<double>(FR[0])) : Variant(FL[0]);
      const uint32_t row = static_cast<uint32_t>(Index - 1) / FArraySize + 1;
      const uint32_t column = static_cast<uint32_t>(Index - 1) % FArraySize;
      if (!FRows || row > FNRow || row > FRows->MaxIndex()) return {};
      const uint32_t k = column * (FIsRange ? 2 : 1);
      if (FFieldType == ftv::Real) return static_cast<double>(RowCell<float>(*FRows, row, k));
      return RowCell<int32_t>(*FRows, row, k);
    }
    case ftv::ANSIString:
    case ftv::FileLink: {
      if (!array) return FS[0];
      if (FNRow == 0) return {};
      const int64_t k = int64_t{Index - 1} * (FIsRange ? 2 : 1);
      if (!FStrings || k >= FStrings->Count()) return AnsiString();
      return FStrings->Strings(static_cast<int32_t>(k));
    }
    case ftv::DatabaseLink:
    case ftv::WWWLink: {
      const bool link = FFieldType == ftv::DatabaseLink;
      if (!array) return FS[0] + "\t" + FS[1] + (link ? "\t" + ReferenceName(FL[0], false) : AnsiString());
      if (!FStrings || Index > FNRow || int64_t{Index} * 2 > FStrings->Count()) return {};
      const int32_t row = Index - 1;
      AnsiString text = FStrings->Strings(2 * row) + "\t" + FStrings->Strings(2 * row + 1);
      if (link) text += "\t" + ReferenceName(LinkRowID(row), false);
      return text;
    }
    default:
      return {};
  }
}

void TSingleEntry::GetPropValue(int32_t RowNo, int32_t ColNo, AnsiString& Text, float& Number) const {
  Text.clear();
  Number = UndefReal;
  const bool array = IsArrayValue();
  if (RowNo < 1 || ColNo < 1 || RowNo > (array ? FNRow : 1) || ColNo > (array ? FArraySize : 1)) return;
  const auto r = static_cast<uint32_t>(RowNo);
  const auto c = static_cast<uint32_t>(ColNo - 1);
  const uint32_t ends = FIsRange ? 2 : 1;
  const bool rows = FRows && FRows->MaxIndex() >= r;
  switch (FFieldType) {
    case ftv::Real:
    case ftv::RealUnits: {
      if (array && !rows) return;
      float start = UndefReal, end = UndefReal;
      RealEnds(*this, array, r, c, start, end);
      RangeCell(start, end, FIsRange, Text, Number);
      return;
    }
    case ftv::Integer:
    case ftv::List: {
      if (array && !rows) return;
      int32_t start = UndefInteger, end = UndefInteger;
      IntegerEnds(*this, array, r, c, start, end);
      IntegerRangeCell(start, end, FIsRange, Text, Number);
      if (FFieldType == ftv::List) {
        Number = UndefReal;
        if (const TListMain* list = FUnitPointer[array ? c : 0]) Text = list->GetIDName(start);
      }
      return;
    }
    case ftv::ANSIString:
    case ftv::FileLink: {
      if (!array) {
        Text = FS[0];
        return;
      }
      const int64_t k = (int64_t{RowNo - 1} * FArraySize + c) * ends;
      if (FStrings && k < FStrings->Count()) Text = FStrings->Strings(static_cast<int32_t>(k));
      return;
    }
    case ftv::Boolean:
      if (array && !rows) return;
      Text = (array ? FRows->ItemPtr(r)[c] != 0 : FB) ? "True" : "False";
      return;
    case ftv::Date: {
      if (array && !rows) return;
      const double date = array ? RowCell<double>(*FRows, r, c * ends) : FD;
      if (!IsUndefReal(date)) Text = DateTimeToStr(date);
      return;
    }
    case ftv::DatabaseLink:
    case ftv::WWWLink: {
      const bool link = FFieldType == ftv::DatabaseLink;
      if (array && (!FStrings || int64_t{RowNo} * 2 > FStrings->Count())) return;
      const AnsiString first = array ? FStrings->Strings(2 * (RowNo - 1)) : FS[0];
      if (!link) {
        Text = first + "\t" + (array ? FStrings->Strings(2 * (RowNo - 1) + 1) : FS[1]);
        return;
      }
      const int32_t id = array ? LinkRowID(RowNo - 1) : FL[0];
      Text = first + "\t" + ReferenceName(id, true);
      Number = IntToRealUndef(id);
      return;
    }
    default:
      return;
  }
}

void TSingleEntry::SetPropValue(int32_t RowNo, int32_t ColNo, const AnsiString& Text, float Number) {
  if (!IsArrayValue() || RowNo < 1 || RowNo > FNRow || ColNo < 1 || ColNo > FArraySize) return;
  const auto r = static_cast<uint32_t>(RowNo);
  const uint32_t ends = FIsRange ? 2 : 1;
  const uint32_t k = static_cast<uint32_t>(ColNo - 1) * ends;
  // A range cell takes the value at both ends.
  if (IsStringType(FFieldType)) {
    const int64_t first = (int64_t{RowNo - 1} * FArraySize + ColNo - 1) * ends;
    for (uint32_t e = 0; e < ends; ++e)
      if (FStrings && first + e < FStrings->Count())
        FStrings->SetStrings(static_cast<int32_t>(first + e), Text);
    return;
  }
  if ((FFieldType != ftv::Real && FFieldType != ftv::Integer) || !FRows || FRows->MaxIndex() < r) return;
  for (uint32_t e = 0; e < ends; ++e) {
    if (FFieldType == ftv::Real) {
      PutRowCell(*FRows, r, k + e, Number);
    } else {
      PutRowCell(*FRows, r, k + e, RealToIntUndef(Number));
    }
  }
}

AnsiString TSingleEntry::AsStringText() {
  AnsiString text = AsText();
  if (text.size() > 1 && text.ends_with("\r\n")) text.resize(text.size() - 2);
  return text;
}
