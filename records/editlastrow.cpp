// The last row of an array filled cell by cell from text, as record imports read it.

#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "schema/listmain.h"

namespace {

// A date of the short date format, or the date 0 for an empty text.
bool ReadDate(const AnsiString& text, double& date) {
  TDateTime value = 0;
  if (!text.empty() && !TryStrToDate(text, value)) return false;
  date = value;
  return true;
}

}  // namespace

bool TSingleEntry::EditLastRow(const AnsiString& InputData, int32_t ColumnNo) {
  if (!IsArrayValue() || FNRow == 0 || ColumnNo < 1 || ColumnNo > FArraySize) return false;
  // A range reads "low..high"; three dots separate as well as two.
  AnsiString start = InputData, end;
  if (const size_t dots = InputData.find(".."); FIsRange && dots != AnsiString::npos) {
    start = InputData.substr(0, dots);
    end = InputData.substr(dots + 2);
    end.erase(0, end.find_first_not_of('.') == AnsiString::npos ? end.size() : end.find_first_not_of('.'));
  }
  const uint32_t r = FNRow, c = static_cast<uint32_t>(ColumnNo - 1), ends = FIsRange ? 2 : 1, k = c * ends;
  const bool rowStored = FRows && r <= FRows->MaxIndex();
  switch (FFieldType) {
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer: {
      if (!rowStored) return false;
      const bool integer = FFieldType == ftv::Integer;
      double low = 0, high = 0;
      int32_t lowInt = 0, highInt = 0;
      const bool read = integer ? TextToInt(start, lowInt) && (!FIsRange || TextToInt(end, highInt))
                                : TextToReal(start, low) && (!FIsRange || TextToReal(end, high));
      if (!read) return false;
      if (integer) {
        PutRowCell(*FRows, r, k, lowInt);
        if (FIsRange) PutRowCell(*FRows, r, k + 1, highInt);
      } else {
        PutRowCell(*FRows, r, k, static_cast<float>(low));
        if (FIsRange) PutRowCell(*FRows, r, k + 1, static_cast<float>(high));
      }
      return true;
    }
    case ftv::ANSIString:
    case ftv::FileLink: {
      const auto first = static_cast<int32_t>((r - 1) * FArraySize * ends + k);
      if (!FStrings || first + static_cast<int32_t>(ends) > FStrings->Count()) return false;
      FStrings->SetStrings(first, start);
      if (FIsRange) FStrings->SetStrings(first + 1, end);
      return true;
    }
    case ftv::List: {
      // Item IDs belong to the column's own list (the first column's when it has none of its own).
      const TListMain* list = FUnitPointer[c] != nullptr ? FUnitPointer[c] : FUnitPointer[0];
      if (FUnitPointer[0] == nullptr || !rowStored) return false;
      const auto idOf = [list](const AnsiString& name) {
        return name.empty() ? UndefInteger : list->GetNameID(name);
      };
      const int32_t low = idOf(start), high = FIsRange ? idOf(end) : UndefInteger;
      if (low != UndefInteger) PutRowCell(*FRows, r, k, low);
      if (high != UndefInteger) PutRowCell(*FRows, r, k + 1, high);
      return low != UndefInteger || high != UndefInteger;
    }
    case ftv::Boolean: {
      if (!rowStored || InputData.empty()) return false;
      const char first = AnsiUpperCase(InputData.substr(0, 1))[0];
      if (first != 'T' && first != 'F') return false;
      FRows->ItemPtr(r)[c] = first == 'T' ? 1 : 0;
      return true;
    }
    case ftv::Date: {
      if (!rowStored) return false;
      double low = 0, high = 0;
      if (FIsRange) {
        if (!ReadDate(start, low) || !ReadDate(end, high)) return false;
        PutRowCell(*FRows, r, k, low);
        PutRowCell(*FRows, r, k + 1, high);
        return true;
      }
      if (!ReadDate(start, low)) {
        // A day number where the text is no date of the format.
        int32_t day = 0;
        if (!TextToInt(start, day) || day == UndefInteger || day <= 0) return false;
        low = day;
      }
      PutRowCell(*FRows, r, k, low);
      return true;
    }
    default:
      return false;
  }
}
