#pragma once
// The numbered data files of a database: their limits and extensions. Data file n of table t is
// <dir><name>[_t].<DataFileExtension(n)>, the suffix _t written for the sub-tables 1 to 3 only.

#include <cstdint>

#include "platform/rtl/types.h"

// A data file takes no more records once it holds this many, or once it has reached this size.
inline constexpr int32_t MaxRecordsPerDataFile = 20000;
inline constexpr int32_t MaxDataFileSize = 20000000;
// The highest data-file number.
inline constexpr int32_t MaxDataFileCount = 3500;

// The extension of the definition file.
inline constexpr char DefinitionFileExtension[] = "zov";

// The extension of data file n: "000" to "999", then a letter A to J and two hexadecimal digits,
// with a fourth letter for each further block of 3,560 numbers. Raises EInOutError "TooManyFiles"
// from 71,200 on.
AnsiString DataFileExtension(int32_t n);

// "<base>[_t]" followed by "." and the extension.
AnsiString TableFileName(const AnsiString& Base, int32_t TableIndex, const AnsiString& Extension);
