#pragma once
// Reading one molfile or SD record from an open text file into a molecule: the V2000 blocks, the
// V3000 connection table, the properties block, and the clean-up passes that follow (charge-separated
// forms, parities into wedges, abbreviation groups collapsed, open double bonds into either bonds).
// The file is left behind the record's "M  END" line, so that the caller reads the data items and
// "$$$$" itself. Readers never raise for bad input: they return false and leave their failure texts
// in the molecule's FLastError.

#include <string_view>

#include "platform/rtl/types.h"

class TextFile;
class TSimpleMolecule;
class TStrings;

// Reads one record. Name and Comment receive header lines 1 and 3; StructureText (optional) is
// cleared and receives the structure text entries, the item's object the packed position; Lines
// (optional) receives every line read except the text lines behind "G " lines. KeepCharges leaves
// charge-separated forms as they are; ReadAllProperties reads the properties block without first
// looking ahead for "M  END". A record that starts with ">  <" or "$$$$" gives true and an empty
// molecule without moving the file position.
bool SDFLoad(TSimpleMolecule& mol, TextFile& F, AnsiString& Name, AnsiString& Comment,
             TStrings* StructureText, bool KeepCharges, TStrings* Lines, bool ReadAllProperties);

// Reads a V3000 connection table; with HeaderRead false the header block and counts line first.
bool SDF3000Load(TSimpleMolecule& mol, TextFile& F, AnsiString& Name, AnsiString& Comment,
                 TStrings* StructureText, bool KeepCharges, TStrings* Lines, bool HeaderRead);

// Whether line is a counts line: at least five blank-separated tokens, the first four integers, and
// the file's next line beginning with three 10-column reals.
bool IsCountsLine(TextFile& F, std::string_view line);

// The lines of one SD record, from the file position up to and including its "$$$$" line (or the
// file's end), each ended by a line feed. Reading a record from this text instead of the file keeps
// a damaged molfile from running into the records behind it.
void ReadSDRecord(TextFile& F, AnsiString& Text);
