/*
 * Converts integers to and from text, rounds reals and edits 8-bit strings. The text-to-integer
 * functions all go through ParseInt, which reports failure by returning false; its callers turn
 * that into an exception, a default or a false result. The string routines take 1-based positions,
 * shift them to the 0-based ones of the standard library and use 0 for "not found". Delete and
 * Insert change their argument, while the others build a new string.
 */
#include "platform/rtl/sysutils.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/ansi.h"

TFormatSettings FormatSettings;

// ---- integers ----

AnsiString IntToStr(int64_t value) {
  // The longest result, the lowest 64-bit value, takes 20 characters. No terminator is written, so
  // r.ptr marks the end.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return AnsiString(buf, r.ptr);
}

namespace {

AnsiString Hex(uint64_t value, int digits) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
  AnsiString out;
  const int len = static_cast<int>(r.ptr - buf);
  // Pads up to the requested width and never cuts: 0xAB with 4 digits gives "00AB", with 1 digit
  // "AB".
  if (digits > len) out.assign(static_cast<size_t>(digits - len), '0');
  for (const char* c = buf; c != r.ptr; ++c) out += (*c >= 'a') ? static_cast<char>(*c - 32) : *c;
  return out;
}

// Val's integer syntax: blanks, sign, optional '$' or "0x" prefix, digits, nothing else.
// Decimal values must fit the signed range; hexadecimal ones may use every bit of the
// width and wrap into it ("$FFFFFFFF" is -1).
bool ParseInt(std::string_view s, int64_t& value, bool is64) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16, ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16, i += 2;
  }
  // A sign or prefix without digits, such as "-" or "$", fails here.
  if (i >= s.size()) return false;
  uint64_t magnitude = 0;
  const char* first = s.data() + i;
  const char* last = s.data() + s.size();
  const auto r = std::from_chars(first, last, magnitude, base);
  // Stopping before the end means trailing characters, even blanks, and those are refused. The
  // sign was consumed above, so a second one, as in "+-5", is refused too.
  if (r.ec != std::errc() || r.ptr != last || *first == '+' || *first == '-') return false;
  if (base == 16) {
    const uint64_t max = is64 ? std::numeric_limits<uint64_t>::max() : 0xFFFFFFFFull;
    if (magnitude > max) return false;
    // Negation wraps in unsigned arithmetic: "-$1" becomes all one bits, is masked to $FFFFFFFF in
    // the 32-bit case and ends as -1.
    uint64_t bits = negative ? (0 - magnitude) : magnitude;
    if (!is64) bits &= 0xFFFFFFFFull;
    value = is64 ? static_cast<int64_t>(bits) : static_cast<int32_t>(static_cast<uint32_t>(bits));
    return true;
  }
  const uint64_t limit = is64 ? static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                              : static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  // The negative range reaches one further: as a 32-bit value "-2147483648" passes, while
  // "2147483648" fails.
  if (magnitude > limit + (negative ? 1 : 0)) return false;
  // Negating while still unsigned avoids signed overflow for the lowest value.
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

[[noreturn]] void InvalidInteger(std::string_view s) {
  throw EConvertError("'" + AnsiString(s) + "' is not a valid integer value");
}

}  // namespace

AnsiString IntToHex(int32_t value, int digits) {
  // The cast to 32 bits comes first; widening a negative value directly would extend its sign and
  // give sixteen digits.
  return Hex(static_cast<uint32_t>(value), digits);
}
AnsiString IntToHex(uint32_t value, int digits) {
  return Hex(value, digits);
}
AnsiString IntToHex(int64_t value, int digits) {
  return Hex(static_cast<uint64_t>(value), digits);
}
AnsiString IntToHex(uint64_t value, int digits) {
  return Hex(value, digits);
}

bool TryStrToInt(std::string_view s, int32_t& value) {
  int64_t v;
  // ParseInt has already checked the 32-bit range, so the cast below loses nothing. On failure
  // value is left untouched.
  if (!ParseInt(s, v, false)) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(std::string_view s) {
  int32_t v;
  if (!TryStrToInt(s, v)) InvalidInteger(s);
  return v;
}

int32_t StrToIntDef(std::string_view s, int32_t def) {
  int32_t v;
  return TryStrToInt(s, v) ? v : def;
}

bool TryStrToInt64(std::string_view s, int64_t& value) {
  return ParseInt(s, value, true);
}

int64_t StrToInt64(std::string_view s) {
  int64_t v;
  if (!ParseInt(s, v, true)) InvalidInteger(s);
  return v;
}

int64_t StrToInt64Def(std::string_view s, int64_t def) {
  int64_t v;
  return ParseInt(s, v, true) ? v : def;
}

namespace {
// Values outside the 64-bit range (and NaN) saturate instead of being undefined.
int64_t ToInt64(double v) {
  if (std::isnan(v)) return 0;
  // As a double this constant rounds up to 2^63, the first value that no longer fits, hence >= and
  // not >.
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}
}  // namespace

int64_t Round(double value) {
  // Follows the current floating-point rounding mode; under the default one 2.5 gives 2 and 3.5
  // gives 4.
  return ToInt64(std::nearbyint(value));
}
int64_t Trunc(double value) {
  return ToInt64(value);
}
double Frac(double value) {
  // The result keeps the sign of the value: -1.25 gives -0.25.
  return value - std::trunc(value);
}
double Int(double value) {
  return std::trunc(value);
}

// ---- strings ----

namespace {
inline bool IsTrimmed(char c) {
  // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
  // accented letters would be trimmed.
  return static_cast<unsigned char>(c) <= ' ';
}
}  // namespace

AnsiString Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return AnsiString(s.substr(b, e - b));
}

AnsiString TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsTrimmed(s[b])) ++b;
  return AnsiString(s.substr(b));
}

AnsiString TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && IsTrimmed(s[e - 1])) --e;
  return AnsiString(s.substr(0, e));
}

int Pos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  const size_t p = s.find(sub);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int AnsiPos(std::string_view sub, std::string_view s) {
  return Pos(sub, s);
}

int PosEx(std::string_view sub, std::string_view s, int offset) {
  if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
  const size_t p = s.find(sub, static_cast<size_t>(offset - 1));
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

AnsiString Copy(std::string_view s, int index, int count) {
  if (count <= 0) return AnsiString();
  // An index below 1 moves to the start without shortening count: Copy("abc", -1, 2) gives "ab".
  const size_t start = index < 1 ? 0 : static_cast<size_t>(index - 1);
  // This check must precede substr, which throws for a start beyond the end but itself limits a
  // count that is too large.
  if (start >= s.size()) return AnsiString();
  return AnsiString(s.substr(start, static_cast<size_t>(count)));
}

AnsiString Copy(std::string_view s, int index) {
  const size_t start = index < 1 ? 0 : static_cast<size_t>(index - 1);
  return start >= s.size() ? AnsiString() : AnsiString(s.substr(start));
}

void Delete(AnsiString& s, int index, int count) {
  if (index < 1 || static_cast<size_t>(index) > s.size() || count <= 0) return;
  // erase stops at the end of the text, so deleting 10 characters at 5 from "abcdef" leaves
  // "abcd".
  s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(std::string_view sub, AnsiString& s, int index) {
  size_t at = index < 1 ? 0 : static_cast<size_t>(index - 1);
  // insert would throw beyond the end, so a large index appends instead.
  if (at > s.size()) at = s.size();
  s.insert(at, sub);
}

int LastDelimiter(std::string_view delimiters, std::string_view s) {
  const size_t p = s.find_last_of(delimiters);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

AnsiString StringOfChar(char c, int count) {
  return count > 0 ? AnsiString(static_cast<size_t>(count), c) : AnsiString();
}

AnsiString StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                         TReplaceFlags flags) {
  // An empty pattern would match without advancing, and rfReplaceAll would loop forever.
  if (oldPattern.empty()) return AnsiString(s);
  AnsiString upperS, upperPattern;
  std::string_view searchIn = s, pattern = oldPattern;
  // Matches are found in upper-cased copies, but the kept pieces are cut from s, so their case
  // survives. This relies on upper-casing being byte for byte, which keeps positions equal in both
  // texts.
  if (flags & rfIgnoreCase) {
    upperS = AnsiUpperCase(s);
    upperPattern = AnsiUpperCase(oldPattern);
    searchIn = upperS;
    pattern = upperPattern;
  }
  AnsiString out;
  size_t from = 0;
  for (;;) {
    const size_t p = searchIn.find(pattern, from);
    if (p == std::string_view::npos) break;
    out.append(s.substr(from, p - from));
    out.append(newPattern);
    // Continues behind the match in the source, so inserted text is not searched again: replacing
    // "a" by "aa" ends, and "aa" by "b" turns "aaa" into "ba".
    from = p + pattern.size();
    if (!(flags & rfReplaceAll)) break;
  }
  out.append(s.substr(from));
  return out;
}

AnsiString QuotedStr(std::string_view s) {
  return AnsiQuotedStr(s, '\'');
}

AnsiString AnsiQuotedStr(std::string_view s, char quote) {
  AnsiString out;
  out.reserve(s.size() + 2);
  out += quote;
  for (char c : s) {
    if (c == quote) out += quote;
    out += c;
  }
  out += quote;
  return out;
}

// For 'it''s',x with pos 0 the result is it's and pos becomes 7, the comma, so a caller can go on
// reading a separated list from there.
AnsiString AnsiExtractQuotedStr(std::string_view s, size_t& pos, char quote) {
  if (pos >= s.size() || s[pos] != quote) return AnsiString();
  AnsiString out;
  size_t i = pos + 1;
  while (i < s.size()) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        out += quote;
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    out += s[i++];
  }
  pos = i;
  return out;
}

AnsiString AnsiDequotedStr(std::string_view s, char quote) {
  size_t pos = 0;
  AnsiString out = AnsiExtractQuotedStr(s, pos, quote);
  return out.empty() ? AnsiString(s) : out;
}
