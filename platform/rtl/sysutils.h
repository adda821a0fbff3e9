#pragma once
// Delphi-style string, integer and real-number routines over 8-bit text. Numbers always use
// the separators of FormatSettings ('.' and ',' by default), never the process locale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

// ---- format settings ----

// The program's number, currency and date conventions: U.S. English on every machine.
// Tests may change the global FormatSettings and restore it (FormatSettings = TFormatSettings()).
struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ',';
  AnsiString CurrencyString = "$";
  uint8_t CurrencyFormat = 0;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  uint8_t NegCurrFormat = 0;   // 0 "($1)" ... 15 "(1 $)", as Windows numbers them
  uint8_t CurrencyDecimals = 2;
  AnsiString ShortDateFormat = "M/d/yyyy";
  AnsiString LongDateFormat = "dddd, MMMM d, yyyy";
  AnsiString ShortTimeFormat = "h:mm AMPM";
  AnsiString LongTimeFormat = "h:mm:ss AMPM";
  AnsiString TimeAMString = "AM";
  AnsiString TimePMString = "PM";
  AnsiString ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  AnsiString LongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
  AnsiString ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  AnsiString LongDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  uint16_t TwoDigitYearCenturyWindow = 50;
};

extern TFormatSettings FormatSettings;

// ---- integers ----

AnsiString IntToStr(int64_t value);
// Upper-case hexadecimal, at least `digits` digits; negative values in two's complement of
// the argument's own width (IntToHex(-1, 1) is "FFFFFFFF").
AnsiString IntToHex(int32_t value, int digits);
AnsiString IntToHex(uint32_t value, int digits);
AnsiString IntToHex(int64_t value, int digits);
AnsiString IntToHex(uint64_t value, int digits);

// Leading blanks, a sign and a '$' or "0x" hexadecimal prefix are accepted; nothing may follow
// the digits. StrToInt raises EConvertError "'<s>' is not a valid integer value".
int32_t StrToInt(std::string_view s);
int32_t StrToIntDef(std::string_view s, int32_t def);
bool TryStrToInt(std::string_view s, int32_t& value);
int64_t StrToInt64(std::string_view s);
int64_t StrToInt64Def(std::string_view s, int64_t def);
bool TryStrToInt64(std::string_view s, int64_t& value);

// System-unit rounding: Round is half to even (the FPU default), Trunc towards zero.
int64_t Round(double value);
int64_t Trunc(double value);
double Frac(double value);
double Int(double value);

// ---- strings (1-based positions) ----

AnsiString Trim(std::string_view s);  // removes characters <= ' ' at both ends
AnsiString TrimLeft(std::string_view s);
AnsiString TrimRight(std::string_view s);

// Position of the first `sub` in `s`, 1-based; 0 when absent or when `sub` is empty.
int Pos(std::string_view sub, std::string_view s);
int AnsiPos(std::string_view sub, std::string_view s);
// As Pos, starting at `offset` (1-based); 0 when offset < 1 or offset > Length(s).
int PosEx(std::string_view sub, std::string_view s, int offset = 1);
// `count` characters from position `index`; index < 1 counts as 1, anything past the end
// is cut off, count < 0 gives "".
AnsiString Copy(std::string_view s, int index, int count);
AnsiString Copy(std::string_view s, int index);  // from index to the end
// Removes `count` characters at `index`; nothing happens when index is outside 1..Length(s).
void Delete(AnsiString& s, int index, int count);
// Inserts `sub` before position `index`, clamped into 1..Length(s)+1.
void Insert(std::string_view sub, AnsiString& s, int index);
// Last position in `s` of any character of `delimiters`; 0 when none.
int LastDelimiter(std::string_view delimiters, std::string_view s);
AnsiString StringOfChar(char c, int count);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
// rfIgnoreCase compares in Windows-1252 upper case.
AnsiString StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                         TReplaceFlags flags);

AnsiString QuotedStr(std::string_view s);                  // 'it''s'
AnsiString AnsiQuotedStr(std::string_view s, char quote);  // quote doubled inside
// Reads a quoted text at s[pos] (0-based, advanced past the closing quote), undoubling
// quotes; the rest of the text when it is unterminated. Returns "" and leaves pos when
// s[pos] is not the quote.
AnsiString AnsiExtractQuotedStr(std::string_view s, size_t& pos, char quote);
// The unquoted text when `s` is quoted, else `s` unchanged.
AnsiString AnsiDequotedStr(std::string_view s, char quote);

// ---- real numbers ----

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// ffGeneral: shortest of fixed and scientific with `precision` significant digits (fixed
// while the value has at most `precision` integer digits and is at least 0.0001); `digits`
// is the exponent's minimum digit count. ffExponent: d.ddd…E+ddd with `precision` digits.
// ffFixed/ffNumber/ffCurrency: `digits` decimals (ffNumber adds thousand separators).
AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& settings);
AnsiString FloatToStr(double value);  // ffGeneral, 15 digits
AnsiString FloatToStr(double value, const TFormatSettings& settings);
// Picture formats: 0 # . , E+ E- e+ e- 'text' "text", sections positive;negative;zero.
AnsiString FormatFloat(std::string_view format, double value);
AnsiString FormatFloat(std::string_view format, double value, const TFormatSettings& settings);

// [blanks][sign]digits[.digits][E[sign]digits][blanks] with the settings' decimal separator.
// StrToFloat raises EConvertError "'<s>' is not a valid floating point value".
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings& settings);
double StrToFloatDef(std::string_view s, double def);
bool TryStrToFloat(std::string_view s, double& value);
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& settings);

// ---- Format ----

// One argument of Format, as Delphi's array of const carries it: integers (with their
// width, for %u and %x of negative values), reals, texts, single characters, pointers and
// booleans. Text arguments are viewed, not copied: they must outlive the call.
struct TVarRec {
  enum Kind : uint8_t { vtInteger, vtExtended, vtString, vtChar, vtPointer, vtBoolean };
  Kind kind;
  bool wide = false;        // integer of 64 bits
  bool isUnsigned = false;  // integer of an unsigned type
  int64_t i = 0;            // integer, character or boolean
  double d = 0;
  const void* p = nullptr;
  std::string_view s;

  TVarRec(bool v) : kind(vtBoolean), i(v) {}
  TVarRec(char v) : kind(vtChar), i(static_cast<unsigned char>(v)) {}
  template <typename T,
            std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                             int> = 0>
  TVarRec(T v)
      : kind(vtInteger), wide(sizeof(T) > 4), isUnsigned(std::is_unsigned_v<T>), i(static_cast<int64_t>(v)) {}
  template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  TVarRec(T v) : kind(vtExtended), d(static_cast<double>(v)) {}
  TVarRec(const char* v) : kind(vtString), s(v ? std::string_view(v) : std::string_view()) {}
  TVarRec(char* v) : TVarRec(static_cast<const char*>(v)) {}
  TVarRec(const std::string& v) : kind(vtString), s(v) {}
  TVarRec(std::string_view v) : kind(vtString), s(v) {}
  TVarRec(const void* v) : kind(vtPointer), p(v) {}
};

// Format with Delphi's specifiers: %[index:][-][width][.precision]type, index, width and
// precision may be '*' (taken from the next argument); types d u x e f g n m p s (either
// case), %% for a percent sign. A specifier that does not fit its argument raises
// EConvertError "Format '<format>' invalid or incompatible with argument"; a missing
// argument raises "No argument for format '<format>'".
AnsiString FormatBuf(std::string_view format, const TVarRec* args, size_t count,
                     const TFormatSettings& settings);

template <typename... Args>
AnsiString Format(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatBuf(format, nullptr, 0, FormatSettings);
  } else {
    const TVarRec recs[] = {TVarRec(args)...};
    return FormatBuf(format, recs, sizeof...(Args), FormatSettings);
  }
}
