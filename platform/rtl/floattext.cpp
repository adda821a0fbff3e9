// Real numbers to text and back, with the decimal separator of the format settings.
//
// Digits are made the way the Delphi runtime makes them: the value is first written with
// 18 significant digits, and that digit string is then rounded half up to the precision
// or decimals asked for. So 0.125 shows as "0.13" with two decimals, while 0.285 (stored as
// 0.28499999999999998) shows as "0.28".

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/rtl/sysutils.h"

namespace {

constexpr int kMaxDigits = 18;
constexpr int kNoLimit = 9999;

// A value as sign, decimal digits d1d2d3… and exponent e: 0.d1d2d3… × 10^e.
struct Decimal {
  bool negative = false;
  bool inf = false;
  bool nan = false;
  int exponent = 0;
  int count = 0;  // digits in use, without trailing zeros; 0 for zero
  char digits[kMaxDigits + 1] = {};
};

// Rounds to at most `precision` significant digits and at most `decimals` digits after the
// decimal point. A value that rounds to zero loses its sign.
Decimal ToDecimal(double value, int precision, int decimals) {
  Decimal d;
  if (std::isnan(value)) {
    d.nan = true;
    return d;
  }
  d.negative = std::signbit(value);
  if (std::isinf(value)) {
    d.inf = true;
    return d;
  }
  if (value == 0) {
    d.negative = false;
    return d;
  }
  char buf[40];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, kMaxDigits - 1);
  // buf: d.ddddddddddddddddde±xx
  d.digits[0] = buf[0];
  std::memcpy(d.digits + 1, buf + 2, kMaxDigits - 1);
  int exp10 = 0;
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(r.ptr - buf)));
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exp10);
  d.exponent = exp10 + 1;

  int n = precision;
  if (decimals < kNoLimit && d.exponent + decimals < n) n = d.exponent + decimals;
  if (n < 0) return Decimal();
  if (n < kMaxDigits) {
    const bool up = d.digits[n] >= '5';
    int k = n;
    if (up) {
      while (k > 0 && d.digits[k - 1] == '9') --k;
      if (k == 0) {
        d.digits[0] = '1';
        k = 1;
        ++d.exponent;
      } else {
        ++d.digits[k - 1];
      }
    }
    d.count = up ? k : n;
  } else {
    d.count = kMaxDigits;
  }
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) return Decimal();
  return d;
}

char Digit(const Decimal& d, int i) {
  return (i >= 0 && i < d.count) ? d.digits[i] : '0';
}

void AppendExponent(AnsiString& out, int e, bool plus, int minDigits) {
  out += 'E';
  if (e < 0)
    out += '-';
  else if (plus)
    out += '+';
  char buf[12];
  const auto r = std::to_chars(buf, buf + sizeof buf, e < 0 ? -e : e);
  for (int k = static_cast<int>(r.ptr - buf); k < minDigits; ++k) out += '0';
  out.append(buf, r.ptr);
}

// d.ddd…E±x with the digits it has (general form: no '+', no trailing zeros).
void AppendScientific(AnsiString& out, const Decimal& d, int mantissaDigits, bool plus, int expDigits,
                      char decimalSeparator) {
  out += Digit(d, 0);
  if (mantissaDigits > 1) {
    out += decimalSeparator;
    for (int i = 1; i < mantissaDigits; ++i) out += Digit(d, i);
  }
  AppendExponent(out, d.count == 0 ? 0 : d.exponent - 1, plus, expDigits);
}

// Integer digits (at least "0") with optional thousand separators, then `decimals` digits.
void AppendFixed(AnsiString& out, const Decimal& d, int decimals, char thousands, char decimalSeparator) {
  const int intDigits = d.exponent > 0 ? d.exponent : 0;
  if (intDigits == 0) {
    out += '0';
  } else {
    for (int i = 0; i < intDigits; ++i) {
      out += Digit(d, i);
      const int left = intDigits - 1 - i;
      if (thousands && left > 0 && left % 3 == 0) out += thousands;
    }
  }
  if (decimals > 0) {
    out += decimalSeparator;
    for (int i = 0; i < decimals; ++i) out += Digit(d, d.exponent + i);
  }
}

AnsiString Currency(const AnsiString& number, bool negative, const TFormatSettings& fs) {
  const AnsiString& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1:
        return number + c;
      case 2:
        return c + " " + number;
      case 3:
        return number + " " + c;
      default:
        return c + number;
    }
  }
  switch (fs.NegCurrFormat) {
    case 1:
      return "-" + c + number;
    case 2:
      return c + "-" + number;
    case 3:
      return c + number + "-";
    case 4:
      return "(" + number + c + ")";
    case 5:
      return "-" + number + c;
    case 6:
      return number + "-" + c;
    case 7:
      return number + c + "-";
    case 8:
      return "-" + number + " " + c;
    case 9:
      return "-" + c + " " + number;
    case 10:
      return number + " " + c + "-";
    case 11:
      return c + " " + number + "-";
    case 12:
      return c + " -" + number;
    case 13:
      return number + "- " + c;
    case 14:
      return "(" + c + " " + number + ")";
    case 15:
      return "(" + number + " " + c + ")";
    default:
      return "(" + c + number + ")";
  }
}

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& fs) {
  precision = Clamp(precision, 1, kMaxDigits);
  const bool fixedForm = format == ffFixed || format == ffNumber || format == ffCurrency;
  if (fixedForm) digits = Clamp(digits, 0, kMaxDigits);
  const Decimal d = ToDecimal(value, precision, fixedForm ? digits : kNoLimit);
  if (d.nan) return "NAN";
  if (d.inf) return d.negative ? "-INF" : "INF";

  AnsiString out;
  const bool generalExp = (format == ffGeneral && (d.exponent > precision || d.exponent < -3)) ||
                          (fixedForm && d.exponent > precision);
  if (format == ffGeneral || generalExp) {
    if (d.negative) out += '-';
    const int expDigits = Clamp(digits, 0, 4);
    if (d.count == 0) {
      out += '0';
    } else if (generalExp) {
      AppendScientific(out, d, d.count, false, expDigits, fs.DecimalSeparator);
    } else if (d.exponent <= 0) {
      out += '0';
      out += fs.DecimalSeparator;
      out.append(static_cast<size_t>(-d.exponent), '0');
      out.append(d.digits, static_cast<size_t>(d.count));
    } else {
      for (int i = 0; i < d.exponent; ++i) out += Digit(d, i);
      if (d.count > d.exponent) {
        out += fs.DecimalSeparator;
        out.append(d.digits + d.exponent, static_cast<size_t>(d.count - d.exponent));
      }
    }
    return out;
  }
  if (format == ffExponent) {
    if (d.negative) out += '-';
    AppendScientific(out, d, precision, true, Clamp(digits, 0, 4), fs.DecimalSeparator);
    return out;
  }
  AnsiString number;
  AppendFixed(number, d, digits, format == ffFixed ? '\0' : fs.ThousandSeparator, fs.DecimalSeparator);
  if (format == ffCurrency) return Currency(number, d.negative, fs);
  return d.negative ? "-" + number : number;
}

AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings);
}

AnsiString FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

AnsiString FloatToStr(double value) {
  return FloatToStrF(value, ffGeneral, 15, 0, FormatSettings);
}

// ---- picture formats ----

namespace {

// One section of a picture format, as far as the digits are concerned.
struct Picture {
  int digitCount = 0;     // placeholders '0' and '#'
  int decimalIndex = -1;  // placeholders before the decimal point
  int firstZero = -1;     // index of the first '0' placeholder
  int lastZero = -1;      // index of the last '0' placeholder
  bool thousands = false;
  bool scientific = false;
};

// Splits the picture into its sections (';' outside quotes).
int SplitSections(std::string_view f, std::string_view sections[3]) {
  int n = 0;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i <= f.size(); ++i) {
    if (i < f.size() && quote) {
      if (f[i] == quote) quote = 0;
      continue;
    }
    if (i < f.size() && (f[i] == '\'' || f[i] == '"')) {
      quote = f[i];
      continue;
    }
    if (i == f.size() || f[i] == ';') {
      if (n < 3) sections[n++] = f.substr(start, i - start);
      start = i + 1;
    }
  }
  return n;
}

bool IsExponentAt(std::string_view s, size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

Picture Scan(std::string_view s) {
  Picture p;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      const size_t close = s.find(c, i + 1);
      i = close == std::string_view::npos ? s.size() : close;
    } else if (c == '#') {
      ++p.digitCount;
    } else if (c == '0') {
      if (p.firstZero < 0) p.firstZero = p.digitCount;
      p.lastZero = p.digitCount++;
    } else if (c == '.') {
      if (p.decimalIndex < 0) p.decimalIndex = p.digitCount;
    } else if (c == ',') {
      p.thousands = true;
    } else if (IsExponentAt(s, i)) {
      p.scientific = true;
      // the exponent's own zeros are not digit placeholders
      i += 2;
      while (i < s.size() && s[i] == '0') ++i;
      --i;
    }
  }
  if (p.decimalIndex < 0) p.decimalIndex = p.digitCount;
  return p;
}

AnsiString Render(std::string_view s, const Picture& p, const Decimal& d, bool sign,
                  const TFormatSettings& fs) {
  AnsiString out;
  if (sign) out += '-';
  // Integer digits: the value's digits left of the point, padded with zeros so that every
  // '0' placeholder left of the point gets one.
  const int intPlaces = p.decimalIndex;
  const int exponent = p.scientific ? (d.count == 0 ? 0 : d.exponent - intPlaces) : 0;
  const int pointPos = p.scientific ? intPlaces : d.exponent;  // digits of d before the point
  // A scientific zero shows one integer digit, not a placeholder's worth of them.
  const int valueInt =
      (p.scientific && d.count == 0) ? (intPlaces > 0 ? 1 : 0) : (pointPos > 0 ? pointPos : 0);
  const int zeroInt = (p.firstZero >= 0 && p.firstZero < intPlaces) ? intPlaces - p.firstZero : 0;
  const int intDigits = valueInt > zeroInt ? valueInt : zeroInt;
  const int fracPlaces = p.digitCount - intPlaces;
  const int zeroFrac = p.lastZero >= intPlaces ? p.lastZero - intPlaces + 1 : 0;
  // fraction digits available from the value, then at least the required zeros
  int fracDigits = d.count - pointPos;
  if (fracDigits < 0) fracDigits = 0;
  if (fracDigits > fracPlaces) fracDigits = fracPlaces;
  if (fracDigits < zeroFrac) fracDigits = zeroFrac;

  int placeholder = 0;  // placeholders seen
  int emittedInt = 0;
  bool pointDone = false;
  auto emitInt = [&](int count) {
    for (int n = 0; n < count; ++n) {
      // digit index within the intDigits-long integer part
      const int idx = emittedInt++;
      out += Digit(d, idx - (intDigits - valueInt));
      const int left = intDigits - emittedInt;
      if (p.thousands && fs.ThousandSeparator && left > 0 && left % 3 == 0) out += fs.ThousandSeparator;
    }
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      const size_t close = s.find(c, i + 1);
      const size_t end = close == std::string_view::npos ? s.size() : close;
      out.append(s.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '0' || c == '#') {
      if (placeholder < intPlaces) {
        // the leftmost integer placeholder takes every extra digit
        const int remainingPlaces = intPlaces - placeholder;
        const int remainingDigits = intDigits - emittedInt;
        if (remainingDigits >= remainingPlaces) emitInt(remainingDigits - remainingPlaces + 1);
      } else {
        emitInt(intDigits - emittedInt);
        const int k = placeholder - intPlaces;
        if (k < fracDigits) out += Digit(d, pointPos + k);
      }
      ++placeholder;
    } else if (c == '.') {
      if (!pointDone) {
        pointDone = true;
        emitInt(intDigits - emittedInt);
        if (fracDigits > 0) out += fs.DecimalSeparator;
      }
    } else if (c == ',') {
      // thousand separators are placed by the digits
    } else if (IsExponentAt(s, i)) {
      const bool plus = s[i + 1] == '+';
      out += c;
      i += 2;
      int zeros = 0;
      while (i < s.size() && s[i] == '0') ++zeros, ++i;
      --i;
      if (exponent < 0)
        out += '-';
      else if (plus)
        out += '+';
      char buf[12];
      const auto r = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
      for (int k = static_cast<int>(r.ptr - buf); k < zeros; ++k) out += '0';
      out.append(buf, r.ptr);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

AnsiString FormatFloat(std::string_view format, double value, const TFormatSettings& fs) {
  std::string_view sections[3];
  const int n = SplitSections(format, sections);
  if (format.empty() || std::isnan(value) || std::isinf(value)) return FloatToStr(value, fs);
  int index = (value < 0 && n > 1 && !sections[1].empty()) ? 1 : 0;
  Picture p = Scan(sections[index]);
  auto round = [&](const Picture& pic) {
    return pic.scientific ? ToDecimal(value, Clamp(pic.digitCount, 1, kMaxDigits), kNoLimit)
                          : ToDecimal(value, kMaxDigits, pic.digitCount - pic.decimalIndex);
  };
  Decimal d = round(p);
  if (d.count == 0 && n > 2 && !sections[2].empty()) {
    index = 2;
    p = Scan(sections[2]);
    d = round(p);
  } else if (d.count == 0 && index == 1) {
    // a negative value that rounds to zero is shown as zero
    index = 0;
    p = Scan(sections[0]);
  }
  return Render(sections[index], p, d, d.negative && index == 0, fs);
}

AnsiString FormatFloat(std::string_view format, double value) {
  return FormatFloat(format, value, FormatSettings);
}

// ---- text to real ----

bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  size_t end = s.size();
  while (end > i && s[end - 1] == ' ') --end;
  // The number again with '.' for from_chars, its syntax checked on the way; `magnitude`
  // tracks the decimal exponent of the leading significant digit.
  std::string text;
  text.reserve(end - i);
  bool negative = false;
  if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int mantissaDigits = 0;
  long magnitude = 0;
  bool significant = false;
  for (; i < end && s[i] >= '0' && s[i] <= '9'; ++i, ++mantissaDigits) {
    significant = significant || s[i] != '0';
    if (significant) ++magnitude;
    text += s[i];
  }
  if (i < end && s[i] == fs.DecimalSeparator) {
    text += '.';
    for (++i; i < end && s[i] >= '0' && s[i] <= '9'; ++i, ++mantissaDigits) {
      if (!significant && s[i] == '0') --magnitude;
      significant = significant || s[i] != '0';
      text += s[i];
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < end && (s[i] == 'E' || s[i] == 'e')) {
    text += 'e';
    bool expNegative = false;
    if (++i < end && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    long exponent = 0;
    const size_t expStart = i;
    for (; i < end && s[i] >= '0' && s[i] <= '9'; ++i)
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    if (i == expStart) return false;
    magnitude += expNegative ? -exponent : exponent;
    if (expNegative) text += '-';
    text.append(s.substr(expStart, i - expStart));
  }
  if (i != end) return false;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (r.ptr != text.data() + text.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) return false;  // too large for a double
    v = 0;                            // too small: zero
  } else if (r.ec != std::errc()) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

bool TryStrToFloat(std::string_view s, double& value) {
  return TryStrToFloat(s, value, FormatSettings);
}

double StrToFloat(std::string_view s, const TFormatSettings& settings) {
  double v;
  if (!TryStrToFloat(s, v, settings))
    throw EConvertError("'" + AnsiString(s) + "' is not a valid floating point value");
  return v;
}

double StrToFloat(std::string_view s) {
  return StrToFloat(s, FormatSettings);
}

double StrToFloatDef(std::string_view s, double def) {
  double v;
  return TryStrToFloat(s, v, FormatSettings) ? v : def;
}
