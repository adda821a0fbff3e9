/*
 * Converts numbers to and from text and reads dates and times, with UndefReal and UndefInteger
 * marking undefined values. An undefined real is written as empty text, and blank text reads back
 * as an undefined number with success. Malformed numbers make the readers return false, while a
 * date or time that does not split into three integers gives UndefReal. RealToTextStyle picks
 * between the scientific, fixed and general forms, and TextToRange builds on TextToReal.
 */
#include "core/undef.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "core/textutils.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

namespace {

// 15 characters: sign (blank or '-'), d.dddddd, 'E', exponent sign and four digits.
AnsiString ScientificText(double x) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 6);
  if (res.ec != std::errc()) return "0";
  std::string_view digits(buf, static_cast<size_t>(res.ptr - buf));  // "d.dddddde+NN"
  size_t e = digits.find('e');
  if (e == std::string_view::npos) return "0";
  int exponent = std::atoi(AnsiString(digits.substr(e + 1)).c_str());
  AnsiString out;
  out += x < 0 ? '-' : ' ';
  out.append(digits.substr(0, e));
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  AnsiString expDigits = std::to_string(std::abs(exponent));
  // Pads the exponent to four digits: -12345.678 gives -1.234568E+0004.
  out.append(expDigits.size() < 4 ? 4 - expDigits.size() : 0, '0');
  out += expDigits;
  return out;
}

AnsiString FixedText(double x, int decimals) {
  // Room for any double's digits and the decimals; on the stack for the usual few decimals.
  const size_t room = static_cast<size_t>(decimals) + 400;
  // Serves up to 112 decimals, as 112 + 400 = 512. decimals must not be negative, or the cast to
  // size_t above would wrap.
  char small[512];
  std::string large;
  char* first = small;
  if (room > sizeof small) {
    large.resize(room);
    first = large.data();
  }
  auto res = std::to_chars(first, first + room, x, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return "0";
  return AnsiString(first, res.ptr);
}

// Optional sign, digits, optional '.' with digits, optional exponent; at least one mantissa digit.
bool IsRealSyntax(std::string_view s) {
  size_t i = 0, n = s.size();
  auto digitRun = [&] {
    size_t start = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    return i - start;
  };
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissaDigits = digitRun();
  if (i < n && s[i] == '.') {
    ++i;
    mantissaDigits += digitRun();
  }
  if (mantissaDigits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (digitRun() == 0) return false;
  }
  // Nothing may be left over. The syntax also turns away inf and nan, which from_chars would
  // accept.
  return i == n;
}

}  // namespace

int32_t RealToIntUndef(double x) {
  if (IsUndefReal(x) || !std::isfinite(x)) return UndefInteger;
  double r = std::nearbyint(x);
  // Checked before the cast, because casting a double outside the int32_t range is undefined
  // behaviour.
  if (r < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      r > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return UndefInteger;
  return static_cast<int32_t>(r);
}

float IntToRealUndef(int32_t value) {
  return value == UndefInteger ? UndefReal : static_cast<float>(value);
}

AnsiString RealToText(double x) {
  if (IsUndefReal(x)) return "";
  if (!std::isfinite(x)) return "0";
  double a = std::fabs(x);
  if (a > 2147483647.0) return ScientificText(x);
  // Keeps zero away from the division and the logarithm below.
  if (a <= 1e-30) return "0";
  double rounded = std::nearbyint(x);
  // Compares by ratio, not by difference: 1000.004 gives 0.999996 and is written as 1000, while
  // 0.3 rounds to 0 and goes on as a fraction.
  double q = rounded / x;
  if (q > 0.99999 && q < 1.00001) return std::to_string(static_cast<int64_t>(rounded));
  // Smaller numbers get more decimals: 0.0123 has a logarithm of about -1.91, so 2 + 5 = 7
  // decimals give 0.0123000, trimmed to 0.0123.
  int decimals = static_cast<int>(std::nearbyint(-std::log10(a))) + 5;
  if (decimals < 0) decimals = 0;
  AnsiString text = FixedText(x, decimals);
  if (text.find('.') != AnsiString::npos)
    while (text.size() > 1 && text.back() == '0') text.pop_back();
  return text;
}

// Style -1 is scientific, 0 or more is a count of decimals, and anything lower takes the general
// form.
AnsiString RealToTextStyle(int style, float x) {
  if (x == UndefReal) return "";
  if (style == -1) return std::isfinite(x) ? ScientificText(x) : "0";
  if (style >= 0) return std::isfinite(x) ? FixedText(x, style) : "0";
  return RealToText(x);
}

// Two values are equal when they look equal: 1.233 and 1.234 match at style 2, as both read 1.23.
bool RealsEqualAsText(int style, float a, float b) {
  return RealToTextStyle(style, a) == RealToTextStyle(style, b);
}

bool TextToReal(const AnsiString& text, double& value) {
  AnsiString s = text;
  TrimBlanks(s);
  // Set before any return, so a failure leaves the value undefined.
  value = UndefReal;
  if (s.empty()) return true;
  if (!IsRealSyntax(s)) return false;
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);  // from_chars takes no '+'
  double parsed = 0;
  auto res = std::from_chars(first, s.data() + s.size(), parsed);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  value = parsed;
  return true;
}

bool TextToInt(const AnsiString& text, int32_t& value) {
  AnsiString s = text;
  TrimBlanks(s);
  value = UndefInteger;
  if (s.empty()) return true;
  size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  int base = 10;
  // $FF, xFF and 0xFF all read as 255, and a sign may come before the prefix.
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t magnitude = 0;
  auto res = std::from_chars(s.data() + i, s.data() + s.size(), magnitude, base);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  if (base == 16) {
    if (magnitude > 0xFFFFFFFFull) return false;
    uint32_t bits = static_cast<uint32_t>(magnitude);
    // Hex digits fill the 32 bits as they are, so $FFFFFFFF gives -1; a minus is applied in
    // unsigned arithmetic, which wraps without overflow.
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
  }
  // The negative side reaches one further, so -2147483648 passes and 2147483648 does not.
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
  value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
  return true;
}

bool TextToRange(const AnsiString& text, double& low, double& high) {
  AnsiString s = text;
  TrimBlanks(s);
  low = high = UndefReal;
  if (s.empty()) return true;
  size_t dots = s.find("...");
  bool ok;
  // An empty side is undefined and not an error: "...5" gives an undefined low and 5 as high. A
  // single number sets both ends.
  if (dots != AnsiString::npos) {
    ok = TextToReal(s.substr(0, dots), low);
    ok = TextToReal(s.substr(dots + 3), high) && ok;
  } else {
    ok = TextToReal(s, low);
    high = low;
  }
  if (!ok) low = high = UndefReal;
  return ok;
}

namespace {

// Splits "a:b:c" into three integers (the third trimmed); false for fewer than two colons or a part
// that is not an integer. Parts outside 0..65535 become 65535, which no date or time accepts.
bool ThreeNumbers(const AnsiString& text, uint16_t (&parts)[3]) {
  size_t first = text.find(':');
  if (first == AnsiString::npos) return false;
  size_t second = text.find(':', first + 1);
  if (second == AnsiString::npos) return false;
  const AnsiString texts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                               Trim(std::string_view(text).substr(second + 1))};
  for (int i = 0; i < 3; ++i) {
    int32_t value = 0;
    if (!TryStrToInt(texts[i], value)) return false;
    // Capped before the cast: 65537 would otherwise wrap to 1 and pass as a valid month.
    parts[i] = value < 0 || value > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(value);
  }
  return true;
}

}  // namespace

// The parts are year, month and day; a day the month lacks, as in 2023:2:30, gives UndefReal.
TDateTime TextToDate(const AnsiString& text) {
  uint16_t parts[3];
  TDateTime date = 0;
  if (!ThreeNumbers(text, parts) || !TryEncodeDate(parts[0], parts[1], parts[2], date)) return UndefReal;
  return date;
}

TDateTime TextToTime(const AnsiString& text) {
  uint16_t parts[3];
  if (!ThreeNumbers(text, parts)) return UndefReal;
  return EncodeTime(parts[0], parts[1], parts[2], 0);
}
