#pragma once
// The text of list files: one item a line, the fields of the list's type in a fixed layout (IDs
// right-aligned in 11 characters, factors in a 14-character exponent form), and the reader that
// recognises a file's type from its first line.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/filehelpers.h"  // ReadWholeFile
#include "platform/rtl/types.h"
#include "schema/listtypes.h"

// One item as a file line holds it; the fields the list's type does not use are ignored.
struct TListLine {
  int32_t ID = 0;
  int32_t ParentID = 0;
  float A = 1;
  float B = 0;
  AnsiString Name;
};

// Reads fields from list-file text. Line ends are LF or CR LF; a CR without LF is dropped.
class TListTextReader {
 public:
  explicit TListTextReader(std::string_view text);

  // Only blanks, control characters and line ends remain.
  bool AtEnd() const;
  // A numeric field: control characters, blanks and line ends are skipped, then the run of
  // characters above the blank is read. False when it does not read (the run is consumed).
  bool ReadInteger(int32_t& value);
  bool ReadReal(float& value);
  // The rest of the current line with blanks removed at both ends (tabs stay); moves to the next line.
  AnsiString ReadRestOfLine();

 private:
  std::string_view NextField();

  AnsiString FText;
  std::size_t FPos = 0;
};

// Reads the fields of one line of a list of the type into line; false when a numeric field did
// not read (the line is consumed all the same).
bool ReadListLine(TListTextReader& reader, TListType type, TListLine& line);
// The line as the file holds it, ended with CR LF.
AnsiString FormatListLine(TListType type, const TListLine& line);
// A factor in exactly 14 characters: a blank or "-", d.ddddd, "E", the exponent's sign and four digits.
AnsiString FormatListFactor(float value);
// The type the text's first line shows; ltAny for text of nothing but blanks and line ends or
// of no readable type.
TListType ListTypeOfText(std::string_view text);
