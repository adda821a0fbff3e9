#pragma once
// The field readers of the imports: the fields a delimited text table or an SD file holds and the
// type of each, found by one pass over the whole file. The list returned begins with the three
// fixed fields; the caller owns it. nullptr: there is no list (the reason was shown as a message).

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rtl/types.h"

class TFullDBContent;

// Columns (fields) a reader describes at most.
inline constexpr int32_t MaxImportFields = 500;

// Called after every SD record with the records read so far; setting Cancel ends the scan.
using TImportProgress = std::function<void(int32_t RecordsSoFar, bool& Cancel)>;

// A table with one record a line and a header line of column names (HeaderLine, 1-based; below 2
// the first line). Delimiter 0 asks for detection (tab, ';', ',' in that order, else tab) and
// receives the one used. LineCount: the lines counted (skipped ones, the header, non-empty data).
std::unique_ptr<TFullDBContent> ReadTextTableFields(const AnsiString& FileName, int32_t& LineCount,
                                                    char& Delimiter, int32_t HeaderLine);

// The data items of all records of an SD file, its structure comment field and the molfile name
// and comment lines. RecordCount: the records ended by "$$$$". Messages only with ShowErrors.
std::unique_ptr<TFullDBContent> ReadSDFileFields(const AnsiString& FileName, int32_t& RecordCount,
                                                 bool ShowErrors, const TImportProgress& Progress = {});

// The number forms of the readers: an optional sign and decimal digits within 32 bits; a plain
// decimal real (no hexadecimal form, no inner blanks).
bool IsImportInteger(std::string_view s);
bool IsImportReal(std::string_view s);
