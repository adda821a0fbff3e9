#pragma once
// Trimming, cutting and small text services on the program's 8-bit strings.

#include <cstdint>
#include <string_view>

#include "platform/rtl/types.h"

class TextFile;

// Removes leading and trailing blanks (character 32 only; tabs stay).
void TrimBlanks(AnsiString& text);
// The part of text that TrimBlanks keeps.
std::string_view BlanksTrimmed(std::string_view text);
void TrimBlanksW(WideString& text);
// TrimBlanks; an empty result becomes "0".
void TrimOrZero(AnsiString& text);
// Removes trailing CR LF pairs (whole pairs only).
AnsiString TrimTrailingCRLF(const AnsiString& text);
// Removes every leading and trailing CR or LF.
void TrimLineBreaks(AnsiString& text);

// The text up to its first CR; nullptr gives "".
AnsiString FirstLineOfPChar(const char* text);
// Copies the line at position (up to CR or the terminating zero) into line and returns the position
// after the line end (after CR, and after LF when one follows); nullptr when the zero ended the line
// or position was nullptr (line then unchanged).
const char* NextTextLine(const char* position, AnsiString& line);

// Finds keyword (case-insensitively) and parses the number after it; an empty or absent keyword
// gives true with value unchanged.
bool ReadKeywordNumber(const AnsiString& text, const AnsiString& keyword, float& value);
// Cuts the leading number (digits, '.', exponent) off text into value (0 when it does not parse).
void CutLeadingNumber(AnsiString& text, float& value, bool skip = false);
// The number (characters 0-9 . - + E e) starting at the 1-based position; 0 when none parses.
float NumberAtPosition(const AnsiString& text, int position);
// True when the 1-based position lies in text and holds an ASCII letter or digit.
bool IsAlphaNumAt(const AnsiString& text, int position);

// Compares two texts after cutting them at a stop text ("x*" keeps the stop, one character after
// it and the letters and digits that follow), optionally only their letters and digits.
bool TextValuesMatch(const AnsiString& a, const AnsiString& b, const AnsiString& stop, bool alnumOnly,
                     bool caseSensitive);
// The next identifier: 99 -> 100, ZZ -> AAA, A9 -> B0, A-9 -> B-0.
void IncrementIDText(AnsiString& text);

// position := limit; when text is longer, moves left to a blank, '-', ',' or '.' (or 0).
void FindBreakPosition(const AnsiString& text, uint8_t limit, uint8_t& position);
// Writes text split at CR LF (each piece but the last trimmed) as lines of at most 80 characters,
// broken after a blank, '-', ',' or '.' where there is one.
void WriteWrappedText(TextFile& file, const AnsiString& text);
