// Single cells of array values.

#include "core/undef.h"
#include "platform/rtl/variant.h"
#include "records/rowcells.h"
#include "records/singleentry.h"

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
    default:
      return {};
  }
}

AnsiString TSingleEntry::AsStringText() {
  AnsiString text = AsText();
  if (text.size() > 1 && text.ends_with("\r\n")) text.resize(text.size() - 2);
  return text;
}
