#pragma once
// The structure formats by name and number: the six built-in formats (1 to 6) and, from 7, the
// readable formats of the structure-format plug-ins in list order. Names are compared without regard
// to case wherever a format is chosen by name.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

constexpr int32_t sTemplatesName = 2201;
constexpr int32_t sTemplatesExtension = 2202;
constexpr int32_t sBadFormatOfFile = 2203;
constexpr int32_t sCanNotSaveToFile = 2204;
constexpr int32_t sLoadChemicalStructure = 2205;

constexpr int BuiltInFormatCount = 6;
enum TBuiltInFormat : int { bfTemplates = 1, bfMol, bfJcamp, bfHin, bfSmd, bfQuery };

// One plug-in format: types 1 and 2 are readable, 10 and 11 writable.
struct TChemFormatNode {
  int32_t FormatType = 0;
  AnsiString LibraryPath;  // at most 255 characters
  AnsiString FormatName;   // at most 30 characters
  AnsiString Extensions;   // at most 30 characters, entries separated by ";"
};

// The plug-in formats in list order (empty at start-up).
std::vector<TChemFormatNode>& ChemFormatList();
inline bool IsReadableFormat(int32_t FormatType) {
  return FormatType == 1 || FormatType == 2;
}

// Name of built-in format 1..6; empty for other numbers.
AnsiString BuiltInFormatName(int Number);
// Default extension of built-in format 1..6 ("tpl", "mol", "cs", "hin", "smd", "qst").
AnsiString BuiltInFormatExtension(int Number);
// The built-in format of that name (2..6 ignoring case, 1 only exactly); 0 for none.
int BuiltInFormatNumber(const AnsiString& Name);

// The entries of an extension list, each without a leading "*." or ".".
std::vector<AnsiString> SplitExtensions(const AnsiString& Extensions);

// The first node with that name (ignoring case) and type; nullptr when none.
const TChemFormatNode* FindFormatNode(const AnsiString& Name, int32_t FormatType);
AnsiString GetStructureFormatName(int Number);
int GetStructureFormatIndex(const AnsiString& Name);
// The format whose extension is the text after the last "." (or the whole text); empty when none.
AnsiString FormatNameFromExtension(const AnsiString& FileNameOrExtension);
