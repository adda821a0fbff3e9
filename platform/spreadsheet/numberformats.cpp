/*
 * Maps spreadsheet number formats to what a cell shows. A built-in number is turned into its
 * format code, a scan of that code yields a mask of dpDate and dpTime, and the mask picks the
 * runtime's date, time or combined text for a serial. Numbers that are not dates get their text
 * without any format code. The functions keep no state between calls.
 */
#include "platform/spreadsheet/numberformats.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"

AnsiString BuiltInFormatCode(int32_t id) {
  // The numbers every spreadsheet knows without storing their codes.
  static constexpr std::array<std::pair<int32_t, const char*>, 28> Codes = {{
      {0, "General"},
      {1, "0"},
      {2, "0.00"},
      {3, "#,##0"},
      {4, "#,##0.00"},
      {9, "0%"},
      {10, "0.00%"},
      {11, "0.00E+00"},
      {12, "# ?/?"},
      {13,
       "# ?"
       "?/?"
       "?"},
      {14, "m/d/yyyy"},
      {15, "d-mmm-yy"},
      {16, "d-mmm"},
      {17, "mmm-yy"},
      {18, "h:mm AM/PM"},
      {19, "h:mm:ss AM/PM"},
      {20, "h:mm"},
      {21, "h:mm:ss"},
      {22, "m/d/yyyy h:mm"},
      {37, "#,##0 ;(#,##0)"},
      {38, "#,##0 ;[Red](#,##0)"},
      {39, "#,##0.00;(#,##0.00)"},
      {40, "#,##0.00;[Red](#,##0.00)"},
      {45, "mm:ss"},
      {46, "[h]:mm:ss"},
      {47, "mmss.0"},
      {48, "##0.0E+0"},
      {49, "@"},
  }};
  for (const auto& [number, code] : Codes)
    if (number == id) return code;
  return "General";
}

uint8_t FormatDateParts(const AnsiString& code) {
  uint8_t parts = dpNone;
  bool minutesAreTime = false;  // "m" after "h" (or before "s") means minutes
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = AnsiLowerChar(code[i]);
    if (c == '"') {  // literal text
      const size_t end = code.find('"', i + 1);
      // An unclosed quote ends the scan, and the parts found so far still count.
      if (end == AnsiString::npos) break;
      i = end;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is literal or a fill
    } else if (c == '[') {
      const size_t end = code.find(']', i + 1);
      if (end == AnsiString::npos) break;
      const AnsiString inside = AnsiLowerCase(code.substr(i + 1, end - i - 1));
      if (inside == "h" || inside == "hh" || inside == "m" || inside == "mm" || inside == "s" ||
          inside == "ss")
        parts |= dpTime;  // elapsed time
      i = end;
    } else if (c == ';') {
      break;  // the first section decides
    } else if (c == 'd' || c == 'y') {
      parts |= dpDate;
      minutesAreTime = false;
    } else if (c == 'h' || c == 's') {
      parts |= dpTime;
      minutesAreTime = c == 'h';
    } else if (c == 'm') {
      // Takes the whole run of "m" at once. In "mm:ss" the next character past the separators is
      // "s", so the run is minutes; in "yyyy-mm-dd" it is "-", so the run is months.
      size_t next = i;
      while (next < code.size() && AnsiLowerChar(code[next]) == 'm') ++next;
      // Minutes follow hours or come before seconds; months otherwise.
      const size_t after = code.find_first_not_of(":. ", next);
      const bool beforeSeconds = after != AnsiString::npos && AnsiLowerChar(code[after]) == 's';
      parts |= minutesAreTime || beforeSeconds ? dpTime : dpDate;
      i = next - 1;
    } else if (c == 'a' && AnsiUpperCase(code.substr(i, 5)) == "AM/PM") {
      parts |= dpTime;
      // With the loop's own step this passes all five characters, so the "M" is not taken for a
      // month.
      i += 4;
    } else if (c == 'g' && AnsiUpperCase(code.substr(i, 7)) == "GENERAL") {
      i += 6;
    } else if (c == 'e' && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-')) {
      return dpNone;  // scientific
    }
  }
  return parts;
}

AnsiString ShortestNumberText(double value) {
  if (value == 0) return "0";  // also -0
  char buffer[32];
  // to_chars ignores the locale and writes no terminating zero, so the length comes from
  // result.ptr. The longest double takes 24 characters.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return AnsiString(buffer, result.ptr);
}

AnsiString DateText(double serial, uint8_t parts) {
  // The fraction is the time of day: 45356.75 leaves 0.75, which is 6 PM. A mask of dpNone takes
  // this branch too.
  if ((parts & dpDate) == 0) return TimeToStr(serial - std::floor(serial));
  if ((parts & dpTime) == 0) return DateToStr(std::floor(serial));
  return DateTimeToStr(serial);
}
