// Default, minimum and maximum value texts. Numbers read with the period whatever the locale or
// the program's number settings, so that stored defaults read back the same everywhere.
#include <cmath>
#include <limits>
#include <string_view>

#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

// Trimmed and cut at the first blank, so that "1.5 mg" reads as 1.5.
AnsiString NumberPart(const AnsiString& text) {
  AnsiString s = Trim(text);
  const size_t blank = s.find(' ');
  if (blank != AnsiString::npos) s.resize(blank);
  return s;
}

// Tests whether s is a beginning of word, not the reverse: "T" and "TRUE" match "TRUE", "TRUES"
// does not. An empty s would match every word, so callers reject it first.
bool StartsWord(std::string_view word, std::string_view s) {
  return word.substr(0, s.size()) == s;
}

// An optional sign and decimal digits only.
bool TryDecimal(const AnsiString& s, int32_t& value) {
  // A lone sign is refused. The digit test keeps out the hexadecimal spellings that TryStrToInt
  // accepts, while TryStrToInt still rejects numbers too large for 32 bits.
  const size_t start = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (start == s.size()) return false;
  for (size_t i = start; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return TryStrToInt(s, value);
}

}  // namespace

bool ParseDefaultReal(const AnsiString& Text, float& Value) {
  // Set first, so that each failing return leaves the undefined value behind.
  Value = UndefReal;
  const AnsiString s = NumberPart(Text);
  double d = 0;
  // The range is tested before narrowing: 1e39 is a valid double but exceeds the largest float,
  // about 3.4e38.
  if (s.empty() || !TryStrToFloat(s, d, TFormatSettings()) || !std::isfinite(d) ||
      std::fabs(d) > std::numeric_limits<float>::max())
    return false;
  Value = static_cast<float>(d);
  return true;
}

bool ParseDefaultInteger(const AnsiString& Text, int32_t& Value) {
  Value = UndefInteger;
  const AnsiString s = NumberPart(Text);
  int32_t v = 0;
  if (s.empty() || !TryStrToInt(s, v)) return false;
  Value = v;
  return true;
}

bool ParseDefaultBoolean(const AnsiString& Text, bool& Value) {
  Value = false;
  const AnsiString s = AnsiUpperCase(Trim(Text));
  if (s.empty()) return false;
  // The result tells whether the text was readable, Value what it says: "f" returns true with
  // Value false.
  Value = StartsWord("TRUE", s);
  return Value || StartsWord("FALSE", s);
}

bool ParseDefaultDate(const AnsiString& Text, TDateTime& Value) {
  Value = static_cast<TDateTime>(UndefInteger);
  const AnsiString s = AnsiUpperCase(Trim(Text));
  if (s.empty()) return false;
  // Beginnings such as "CUR" count too. The moment of parsing is taken, time of day included.
  if (StartsWord("CURRENT", s)) {
    Value = Now();
    return true;
  }
  // The order is month/day/year, so "3/15/99" is 15 March 1999. A third slash ends up in the year
  // part and fails there.
  const size_t first = s.find('/');
  if (first == AnsiString::npos) return false;
  const size_t second = s.find('/', first + 1);
  if (second == AnsiString::npos) return false;
  int32_t month = 0, day = 0, year = 0;
  if (!TryDecimal(Trim(s.substr(0, first)), month) ||
      !TryDecimal(Trim(s.substr(first + 1, second - first - 1)), day) ||
      !TryDecimal(Trim(s.substr(second + 1)), year))
    return false;
  if (year < 100) year += 1900;
  TDateTime date = 0;
  // The limits must hold before the casts to 16 bits, where a month of 65537 would wrap to 1. Days
  // that a month lacks, such as 30 February, are left to TryEncodeDate.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 ||
      !TryEncodeDate(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
                     date))
    return false;
  Value = date;
  return true;
}
