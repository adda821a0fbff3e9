#pragma once
// The program-wide options the user sets in the Options dialog, with their defaults. The shell
// loads them from the settings at start-up and saves them when the dialog is confirmed; every
// other part of the program only reads them. Written on the main thread only. The items delimiter
// (fielddelimiter.h) and the current data folder (LastDataFolder in datafolders.h) are options too.

#include <cstdint>

#include "platform/rtl/types.h"

struct TProgramOptions {
  // Priority of the thread that draws plug-in field data: 0 idle, 1 low, 2 normal, 3 high.
  uint8_t CustomThreadPriority = 2;
  AnsiString DatabaseDirectory;
  AnsiString DataDirectory;
  // Default file extensions, without the dot.
  AnsiString DBExtension = "zov";
  AnsiString ListExtension = "lst";
  AnsiString SDFExtension = "sdf";
  AnsiString RDFExtension = "rdf";
  AnsiString JCAMPExtension = "jc";
  AnsiString PrintFormExtension = "ptp";
  AnsiString ViewFormExtension = "vfm";
  AnsiString TableExtension = "vtb";
  AnsiString ExcelExtension = "xlsx";
  // What an import does with a structure already in the database: 1 append all, 2 overwrite
  // all, 3 skip all, 4 ask each time.
  int32_t ImportDouplicated = 4;
  bool createGroups = false;
  bool ShowHints = true;
  bool ShowGridHint = true;
  // Stereo comparison: -1 none, 8 hard, else a sum of 1 (relative), 2 (known against unknown
  // configurations do not match) and 4 (acyclic double bonds).
  int32_t ImportStereo = -1;
  // Where the supplier lists of catalogue databases are written; empty: SupplierDataFolder()'s default.
  AnsiString SupplierDirectory;

  // Not stored: the folder the database file dialogs show first, and the import log's name.
  AnsiString CurrentDatabaseFolder;
  AnsiString ImportLogFileName = "DataImport.log";
};

TProgramOptions& ProgramOptions();

// The folder of the supplier lists (SupplierDirectory), by default "supplier-data" in the per-user
// data folder, with a trailing delimiter: a folder of the user's own, where no one else can put
// files under the lists' fixed names.
AnsiString SupplierDataFolder();

// The application's hint pause for the ShowHints option, in milliseconds.
constexpr int32_t HintPauseFor(bool ShowHints) {
  return ShowHints ? 500 : 500000;
}
