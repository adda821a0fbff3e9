#pragma once
// One data line of a JCAMP-DX (X++(Y..Y)) table: the abscissa and its run of ordinates, written
// plainly, in the PAC form (explicit signs) or in the compressed ASDF form (SQZ, DIF and DUP
// characters).

#include <cstdint>

#include "platform/rtl/types.h"

class TInt32List;

// The most ordinates one line may give: a DUP count that would pass it is a bad token (no array
// value holds more points, and a count read from a file must not run away).
inline constexpr int32_t MaxLineOrdinates = 0xFFFF;

// ASDF token kinds.
enum : int32_t { asdfSQZ = 0, asdfDIF = 1, asdfDUP = 2, asdfNone = 3 };

// The line before its first "$$", every tab replaced by a blank.
AnsiString CutDollarComment(const AnsiString& line);

// Reads one ASDF token (its character and the digits after it) off the start of text: kind
// asdfSQZ, asdfDIF or asdfDUP with its value, or asdfNone (text unchanged when no token starts it).
void ReadAsdfToken(AnsiString& text, int32_t& value, int32_t& kind);

// Parses one data line into x and the ordinates (added as singles to values). Result: 0 parsed;
// 1 empty line; 2 no abscissa; 3 no value list given (only the abscissa was tested); 4 a plain
// ordinate does not parse; 5 a compressed line not starting with an SQZ token; 6 a bad token or
// PAC number; 7 a DUP token after a DUP token. compressed tells PAC or ASDF from the plain form;
// difUsed is set when DIF or DUP tokens occurred (the line then ends in a Y-check value).
int32_t ParseJcampDataLine(const AnsiString& line, TInt32List* values, float& x, bool& compressed,
                           bool& difUsed);
