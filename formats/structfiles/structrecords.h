#pragma once
// Files that hold several structures: SD files (records ended by a line beginning with "$$$$") and
// JCAMP-CS files (blocks from a "##TITLE" line to a line beginning with "##END", each with one
// "##ATOMLIST" line). Structure numbers count from 1. Saving a record leaves every byte of the other
// records as it was and replaces the file only once the new content is complete.

#include <cstdint>
#include <functional>

#include "platform/rtl/types.h"

class TEditedMolecule;
class TObject;
class TStrings;
class TStringList;

// What the record operations need of the structure window they serve: its molecule, and its own
// load (by format number) and save (by format name) for the formats handled there. The program's
// start-up registers the structure window's implementation.
struct TStructureRecordTarget {
  std::function<TEditedMolecule*(TObject* Window)> Molecule;
  std::function<bool(TObject* Window, const AnsiString& FileName, int FormatNumber)> LoadStructure;
  std::function<bool(TObject* Window, const AnsiString& FileName, const AnsiString& FormatName)>
      SaveStructure;
};
void RegisterStructureRecordTarget(const TStructureRecordTarget& Target);

// Lines before structure N (0 for other formats and for an SD file with N below 2); -1 when the file
// holds fewer structures or cannot be read.
int32_t FindStructureRecordStart(const AnsiString& FileName, const AnsiString& FormatName, int32_t N);
// Loads structure N into the window's molecule; the molfile and JCAMP-CS readers put the record's
// title and comment lines into Titles. True once a reader was called.
bool LoadStructureRecord(const AnsiString& FileName, const AnsiString& FormatName, int32_t N,
                         TStringList* Titles, TObject* Window);
// Writes the window's molecule as structure N (beyond the last one: appended). False for an empty
// file or format name and for any read or write error. DataItems (may be nil): the SD record's data
// lines, written after the connection table up to a line beginning with "$$$$" (SD files only).
bool SaveStructureRecord(TObject* Window, const AnsiString& FileName, const AnsiString& FormatName,
                         TStrings* Titles, int32_t N, const TStrings* DataItems = nullptr);
// The file's format by content (by extension when no reader takes it) and, for SD and JCAMP-CS
// files, the number of structures (0 for a single molfile).
void DetectStructureFileFormat(const AnsiString& FileName, int32_t& Count, AnsiString& FormatName);
