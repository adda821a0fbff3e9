#pragma once
// Text files whose lines end in a bare line feed or carriage return: the check, the conversion
// to CR LF line ends and their messages; and the look-ahead of the SD-file reader for "M  END".

#include <cstdint>
#include <string_view>

#include "core/progressevent.h"
#include "platform/rtl/types.h"

class TextFile;

// True when, somewhere from the second to the next-to-last of the first 65,500 bytes, a CR is not
// followed by LF or an LF is not preceded by CR. With show set, a true result tells the user so.
// A file that cannot be opened gives false.
bool IsUnixTextFile(const AnsiString& fileName, bool show);

// Copies source into a newly created destination with every bare CR and bare LF written as CR LF.
// 0 done, 1 cancelled through progress, 2 a write was short, 3 the source could not be opened or the
// destination not created.
int32_t ConvertUnixLineEnds(const AnsiString& sourceName, const AnsiString& destinationName,
                            const TDisplayRecCancelEvent& progress);

// The messages of the conversion: 1 cancelled, 2 not enough disk space, 3 no temporary file.
void ShowFileMessage(int32_t kind, const AnsiString& fileName);

// Whether the SD record ahead of the text file's position ends its atom block in "M  END": the
// last line starting with "M" (or "m") before the next ">" or "$" reads "M", two characters, "END".
// Nothing is consumed; the file reads further ahead into its buffer where the record goes on beyond
// it. state (0 at the start of a file) records at the first decided record whether the file's records
// use "M  END" (2) or not (1); it decides only records longer than the look-ahead limit.
bool FindMEndAhead(TextFile& file, int32_t& state);
// The same decision on the text ahead itself; complete tells whether text runs to the file's end.
bool FindMEndInText(std::string_view text, bool complete, int32_t& state);
