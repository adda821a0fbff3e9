#pragma once
// The file filter of the field-data formats, the names of the files they write and the folder the
// field-data dialogs open in.

#include <cstdint>

#include "platform/rtl/types.h"

class TFormatDescription;
class TStrings;

// "name (patterns)|patterns" for each format of a GetCompartibleFormats list (name, patterns,
// name, patterns, ...), the formats joined by "|".
AnsiString FieldDataFilter(const TStrings& Formats);
// The format of filter entry FilterIndex (1-based) of that filter; nil past its formats.
TFormatDescription* FilterFormat(const TStrings& Formats, int32_t FilterIndex);
// The extension of the format's first pattern ("*.asc;*.txt": "asc").
AnsiString FormatExtension(const TFormatDescription& Format);
// FileName with "." and the format's extension appended when the file's own name (not its
// folders) holds no dot.
AnsiString WithFormatExtension(const AnsiString& FileName, const TFormatDescription& Format);
AnsiString WithExtension(const AnsiString& FileName, const AnsiString& Extension);

// The folder of the file last chosen in any field-data dialog (empty at start).
AnsiString& FieldDataLastFolder();
