#pragma once
// Small text services of the structure text formats: words and numbers cut from the front of a line,
// and numbers written and read with "." whatever the locale.

#include <cstdint>
#include <string_view>

#include "platform/rtl/types.h"

// Removes leading blanks and then the characters up to the next blank, giving them as Word.
void CutLeadingWord(AnsiString& Text, AnsiString& Word);
// The whole text as a number ("." as decimal separator, optional sign and exponent); false for
// anything else, including an empty text.
bool ParseRealText(std::string_view Text, double& Value);
// The whole text as a decimal whole number; false for anything else or a value beyond 32 bits.
bool ParseIntText(std::string_view Text, int32_t& Value);
// Value with Decimals fixed decimals ("-0.5000").
AnsiString FixedText(double Value, int Decimals);
// The next line of Text from Pos (CR, LF or CR LF end it); false when Pos is at the end.
bool NextLine(std::string_view Text, size_t& Pos, std::string_view& Line);
// True when Line begins with Prefix, comparing ASCII letters without regard to case.
bool StartsWithNoCase(std::string_view Line, std::string_view Prefix);
