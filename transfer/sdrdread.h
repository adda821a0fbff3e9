#pragma once
// Reading the records of SD and RD files that other programs wrote: the data items that follow an
// SD record's molfile, the rest of an SD record whose molfile did not read, the survey of an RD
// file's data types (with a guessed field type for each) and the data of one RD record.
//
// RD data types are named by one rule in the survey and the reader, so that every value finds the
// field the survey made for it: a variation index ":SOLVENT(2)" is cut off, a last component that
// is only an index in square brackets names the component before it, and a name is cut before "[".

#include <cstdint>
#include <memory>
#include <vector>

#include "core/progressevent.h"
#include "platform/rtl/types.h"

class TextFile;
class TFullDBContent;
class TFullEntryContent;
class TStrings;

// Reads the data items behind an SD record's molfile up to and including "$$$$" or the file's
// end into record (matched by name; unknown items are passed over). Every line read goes to lines
// when given; names of fields whose value did not convert are appended to errorFields (", ").
void ReadSDDataItems(TextFile& f, TFullEntryContent& record, TStrings* lines, AnsiString& errorFields);
// Passes over the rest of an SD record up to and including "$$$$" or the file's end; idText
// receives "NAME=value" of the item that best names the record ("ID..." before "...ID..."), or "".
void SkipBadSDRecord(TextFile& f, TStrings* lines, AnsiString& idText);

// One data type of an RD file: its upper-case name, its parent (index + 1, 0 none) and its guessed
// field type (1 structure, 3 real, 5 integer, 6 text line, 8 long text, 9 boolean, 14 date).
struct TRDDataType {
  AnsiString Name;
  int32_t Parent = 0;
  int32_t Type = 5;
};

// The records ("$MFMT" or "$RXN" lines) of an RD file and its data types; 0 when the file cannot
// be opened, -1 when progress cancelled.
int32_t ScanRDFile(const AnsiString& fileName, std::vector<TRDDataType>& types,
                   const TDisplayRecCancelEvent& progress);
// A data type line ending in ":SOLVENT(n)", ":CATALYST(n)" or ":NON_INDEX(n)" (n >= 1) becomes its
// upper case cut before "(".
void CutVariationIndex(AnsiString& line);
// The field list of an RD file: the three fixed fields, then one field a data type other than the
// structure. recordCount: the scan's result; nullptr unless it is at least 1.
std::unique_ptr<TFullDBContent> ReadRDFileFields(const AnsiString& fileName, int32_t& recordCount,
                                                 const TDisplayRecCancelEvent& progress);
// Reads the rest of an RD record after its "$MFMT" line: the structure and the data, up to and
// including the next "$MFMT" line or the file's end. False when a structure value did not read
// (its reason stays in the molecule).
bool ReadRDEntry(TextFile& f, TFullEntryContent& record, AnsiString& errorFields, TStrings* lines);
