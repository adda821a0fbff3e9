#pragma once
// Greek letters in text fields are stored by name, so that a value reads the same in every code
// page: "α-pinene" becomes ".alpha.-pinene".

#include "platform/rtl/types.h"

// Every letter of the 24-letter Greek alphabet (capital or small) becomes "." + its English name
// + "." (capital initial for a capital letter); other characters stay, and the result is 8-bit
// program text (characters without a Windows-1252 byte become '?').
AnsiString GreekToNames(const WideString& Text);
