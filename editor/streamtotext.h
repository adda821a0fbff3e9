#pragma once
// The printable text form of a block of bytes, which the editor keeps its search options in: the
// size in decimal (6 digits, or "A" and 9 digits above 999,999), then every 3 bytes as 4
// characters from "0" to "o" (the top two bits of the three bytes first, then each byte's low six
// bits), the last group padded with zero bytes.

#include "platform/rtl/types.h"

class TMemoryStream;

// "000000" for an empty or missing stream.
void StreamToText(TMemoryStream* Stream, AnsiString& Text);
