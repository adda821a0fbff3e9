#pragma once
// The transfer codes of File > Import and File > Export: the integer the file dialogs keep for each
// of their filter entries and hand to ProcessExport or ProcessImport with the chosen file. Export
// and import codes are separate sets: one number can name different transfers in the two
// directions. This is the one table of them: for each code and direction the entry text, the
// default extension and further patterns of its filter entry, and whether the dispatch runs a
// command for it. An entry that is not wired is not offered by the dialogs.

#include <cstdint>

#include "platform/rtl/types.h"

struct TProgramOptions;

// One direction of a code.
struct TTransferEntry {
  // The entry's description; nullptr when the direction has no entry for the code. With
  // AfterProgramName it follows the program's name (" 1.xx" of the old-version copies).
  const char* Text = nullptr;
  bool AfterProgramName = false;
  // The default extension, without the dot: the program option named here, else Fixed.
  AnsiString TProgramOptions::*Option = nullptr;
  const char* Fixed = nullptr;
  // Patterns listed after the default one ("*.jdx"), joined by "; "; nullptr for none.
  const char* MorePatterns = nullptr;
  // The description names the further patterns too ("text file (*.txt, *.csv)").
  bool PatternsInText = false;
  // The dispatch runs a command for this entry, so the dialogs may offer it.
  bool Wired = false;
};

struct TTransferCode {
  int32_t Code;
  TTransferEntry Export, Import;
};

// Codes of the dispatch by name, where the code is more than a table position.
inline constexpr int32_t tcNewDatabase = 0, tcSDFile = 1, tcJCAMP = 2, tcSetFile = 3, tcViewForm = 4,
                         tcTable = 5, tcPrintTemplate = 6, tcExcel = 7, tcVersion1Copy = 8,
                         tcVersion2Copy = 9, tcAccess = 10, tcTabText = 11, tcCommaText = 12, tcRDFile = 13,
                         tcSMILES = 14, tcInChI = 15, tcInChIKey = 16, tcVersion3Copy = 17;
// Codes from here on name the format plug-ins of the format list (code - tcFirstPlugin).
inline constexpr int32_t tcFirstPlugin = 20;

// The entry of Code, 0 to 17; nullptr for any other code (18, 19, plug-ins, unknown).
const TTransferCode* FindTransferCode(int32_t Code);
const TTransferEntry* ExportEntry(int32_t Code);  // nullptr when the code has no export entry
const TTransferEntry* ImportEntry(int32_t Code);  // nullptr when the code has no import entry

// Whether the dialogs may offer the code in that direction: it has an entry and it is wired.
bool ExportWired(int32_t Code);
bool ImportWired(int32_t Code);

// The entry's description as the dialogs show it.
AnsiString TransferText(const TTransferEntry& Entry);
// The entry's default extension now (the program options may have changed it), without the dot.
AnsiString TransferExtension(const TTransferEntry& Entry);
// The entry's filter part: description + " (*.ext)|*.ext", and "; " + MorePatterns when it has them.
AnsiString TransferFilter(const TTransferEntry& Entry);
