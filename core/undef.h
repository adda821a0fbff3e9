#pragma once
// The undefined values and the conversions between reals, integers and text that keep them.
// Numbers are written and read with the period as decimal separator whatever the locale.

#include <bit>
#include <cstdint>

#include "platform/rtl/types.h"

// A real with no value: the single nearest to -1.2345678E9 (bits 0xCE932C05).
inline constexpr float UndefReal = std::bit_cast<float>(uint32_t{0xCE932C05u});
// An integer with no value (not the smallest integer).
inline constexpr int32_t UndefInteger = static_cast<int32_t>(0x80000001u);
// The double-precision constant; a double that received UndefReal compares with double(UndefReal).
inline constexpr double UndefDouble = -1234567800.0;

inline bool IsUndefReal(double x) {
  return x == static_cast<double>(UndefReal);
}

// UndefReal gives UndefInteger; else rounded half to even; beyond the 32-bit range UndefInteger.
int32_t RealToIntUndef(double x);
// UndefInteger gives UndefReal; else the integer as a single.
float IntToRealUndef(int32_t value);

// General text form: "" for UndefReal, scientific beyond the 32-bit range, "0" near zero,
// an integer when the value is one to five places, else trimmed fixed decimals.
AnsiString RealToText(double x);
// Style -2: RealToText; -1: the untrimmed scientific form; n >= 0: fixed with n decimals.
AnsiString RealToTextStyle(int style, float x);
bool RealsEqualAsText(int style, float a, float b);

// Parsers: blank text is a valid undefined value, bad text an invalid one (undefined, false).
bool TextToReal(const AnsiString& text, double& value);
bool TextToInt(const AnsiString& text, int32_t& value);
// "a...b" (either side may be empty: an open end) or a single value copied to both ends.
bool TextToRange(const AnsiString& text, double& low, double& high);
// "year:month:day"; UndefReal for a bad or impossible date.
TDateTime TextToDate(const AnsiString& text);
// "hours:minutes:seconds"; UndefReal for bad text; an impossible time raises EConvertError.
TDateTime TextToTime(const AnsiString& text);
