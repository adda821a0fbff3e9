#pragma once
// 8-bit program text in Windows-1252: conversion to and from UTF-8 and UTF-16, casing and
// the program's text order. Nothing here depends on the process locale.

#include <string>
#include <string_view>

#include "platform/rtl/types.h"

// Code-page conversion. Every byte 0x00-0xFF maps to one code point (the five bytes that
// Windows-1252 leaves undefined map to the C1 controls U+0081, U+008D, U+008F, U+0090,
// U+009D, as Windows does), so text survives the round trip. Code points without a
// Windows-1252 byte, and malformed UTF-8 or UTF-16, become '?'.
std::string AnsiToUtf8(std::string_view s);
AnsiString Utf8ToAnsi(std::string_view s);
WideString AnsiToWide(std::string_view s);
AnsiString WideToAnsi(std::u16string_view s);
WideString Utf8ToWide(std::string_view s);
std::string WideToUtf8(std::u16string_view s);

// The Unicode code point of one Windows-1252 byte.
char16_t AnsiCharToWide(char c);

// Windows-1252 casing: ASCII letters, the accented Latin-1 letters and Š Œ Ž Ÿ; ß and µ
// have no 8-bit capital and stay as they are.
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
AnsiString AnsiUpperCase(std::string_view s);
AnsiString AnsiLowerCase(std::string_view s);

// ASCII-only casing and comparison ('a'..'z' only), as the non-Ansi routines do.
AnsiString UpperCase(std::string_view s);
AnsiString LowerCase(std::string_view s);
int CompareStr(std::string_view a, std::string_view b);   // byte order; <0, 0, >0
int CompareText(std::string_view a, std::string_view b);  // byte order after ASCII upper-casing
bool SameText(std::string_view a, std::string_view b);
bool SameStr(std::string_view a, std::string_view b);

// The program's linguistic order over Windows-1252, the same on every machine: letters
// compare by base letter first (accents and case ignored), then by accent, then (for the
// case-sensitive form) lower case before upper case. Punctuation and symbols sort before
// digits, digits before letters; æ, œ and ß sort as "ae", "oe" and "ss". Hyphens and
// apostrophes count only when all else ties, as in a word sort ("coop" < "co-op" < "cop").
// AnsiCompareStr is a total order: texts that tie on every level fall back to byte order.
int AnsiCompareStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameStr(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
