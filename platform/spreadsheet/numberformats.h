#pragma once
// Number formats of spreadsheet cells: the built-in format numbers, which codes show dates and
// times, and the text a cell shows.

#include <cstdint>

#include "platform/rtl/types.h"

enum TDateParts : uint8_t { dpNone = 0, dpDate = 1, dpTime = 2 };

// The format code of a built-in format number; "General" for numbers without one.
AnsiString BuiltInFormatCode(int32_t id);
// Whether the code shows a number as a date, a time of day, or both.
uint8_t FormatDateParts(const AnsiString& code);
// The shortest text that reads back to the same double, with ".".
AnsiString ShortestNumberText(double value);
// A date or time in the runtime's date and time formats.
AnsiString DateText(double serial, uint8_t parts);
