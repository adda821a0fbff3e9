#pragma once
// The import log: a plain text file (CR LF lines) in which an import tells what it did, record by
// record. It opens with a separator line of dashes, into which the summary is stamped afterwards so
// that it stands at the top, and a time stamp; blocks describe the computer and the import options.
// Writing never reports a failure: a log that cannot be written never stops an import.

#include <cstdint>

#include "platform/rtl/types.h"

class TextFile;

// The separator line's length.
inline constexpr int32_t LogSeparatorLength = 154;
// The bytes at the log's start that the summary stamp reads and writes back at most.
inline constexpr int64_t LogStampWindow = 65500;

// name unchanged when it holds "/" or "\"; else name in the program folder when that is writable,
// else in the per-user data folder.
AnsiString LogFileFullName(const AnsiString& name);
// Creates the log (replacing one there) and writes the separator, the opening time, the header
// when not empty and an empty line; the file is left open for the caller to close. False for an
// empty name or a file that cannot be created.
bool LogFileOpen(const AnsiString& name, const AnsiString& header, TextFile& f);
void LogWriteSystemInfo(TextFile& f);
// option 1 to 4: "append", "overwrite", "skip", "ask user"; any other writes no word.
void LogWriteImportOptions(int32_t option, TextFile& f);
void LogWriteLine(const AnsiString& text, TextFile& f);
// Writes summary over the first run of dashes at least as long as it among the log's first
// LogStampWindow bytes and blanks the dashes that follow it; the file keeps its length. Nothing
// when either is empty or no such run exists.
void LogStampSummary(const AnsiString& name, const AnsiString& summary);

// The distribution's name, the kernel release and the machine type; each on one line.
AnsiString OperatingSystemText();
// The processor model, else the machine type; blanks trimmed.
AnsiString ProcessorBrandText();
