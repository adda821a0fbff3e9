#pragma once
// The glossary's sorted name list, built from the data folder's structure sets ("glos*.str" with
// its name offsets "an" and name bytes "nam", over the word pieces of "comp.dat") or, when it is up
// to date, from the index "gloss.inx", which a rebuild rewrites. All files are outside data: every
// count, offset and length is checked against what the file holds.

#include <cstdint>

#include "platform/rtl/stringlist.h"

class TGlossaryMolecule;

// The limits of what the index can express: names per set (and offsets), name bytes per set,
// record offsets (24 bits) and sets (8 bits). Data past them is cut, with a history line.
constexpr int32_t GlossaryMaxOffsets = 5000;
constexpr int32_t GlossaryMaxNameBytes = 65500;
constexpr int32_t GlossaryMaxRecordOffset = 1 << 24;
constexpr int32_t GlossaryMaxSets = 256;

inline int32_t GlossaryLocator(int32_t Set, int32_t Offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(Set) << 24 | static_cast<uint32_t>(Offset));
}

// The word pieces of "comp.dat": piece k (1 to 255) is the first 10 characters of line k; piece 0
// and pieces of missing lines are empty. Lines is the number of lines read.
struct TGlossaryPieces {
  AnsiString Piece[256];
  int32_t Lines = 0;
};
TGlossaryPieces ReadGlossaryPieces(const AnsiString& FileName);
// The name of the bytes: their pieces one after another, trimmed of leading and trailing blanks.
AnsiString GlossaryName(const TGlossaryPieces& Pieces, const uint8_t* Bytes, int32_t Count);

// Fills FileList with the stems of the sets (each with its structure file's size as object) and
// Names with the sorted names (each with its locator as object): from the index of Folder when it
// is up to date, else by a rebuild that writes the index anew. Folder ends with a separator.
void LoadGlossaryNames(const AnsiString& Folder, TStringList& FileList, TStringList& Names);
// The steps of LoadGlossaryNames: the index when it is up to date (false leaves the lists to be
// cleared), the rebuild, and the index's writing (a failed write leaves no index).
bool ReadGlossaryIndex(const AnsiString& Folder, TStringList& FileList, TStringList& Names);
void RebuildGlossaryNames(const AnsiString& Folder, TStringList& FileList, TStringList& Names);
void WriteGlossaryIndex(const AnsiString& Folder, const TStringList& FileList, const TStringList& Names);

// The structure a locator names into Molecule, with its connection table; false when the set or the
// record cannot be read.
bool ReadGlossaryStructure(const TStringList& FileList, int32_t Locator, TGlossaryMolecule& Molecule);
