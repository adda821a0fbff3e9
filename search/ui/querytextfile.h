#pragma once
// The lines of the text files that fill the query form's grids.

#include <vector>

#include "platform/rtl/types.h"

// Every line of a text file in order, read through a 4,096-byte buffer (CR LF, LF or CR ends a
// line). False, nothing read, when the file cannot be opened; a later read error raises EInOutError.
bool ReadQueryFileLines(const AnsiString& FileName, std::vector<AnsiString>& Lines);
