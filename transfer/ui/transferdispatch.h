#pragma once
// The two doors of File > Import and File > Export into a document window: the file the user chose
// and its transfer code (transfercodes.h) reach the command of that code, after the checks every
// transfer needs (the shown edit saved, the export right, the bookmark and sorting question). A
// command whose worker already runs for the window is not started again.

#include <cstdint>

#include "platform/rtl/types.h"

class TMDIChild;

// FileName: the target as the dialog built it. ChembaseCompartible: the SD type choice for the SD
// file, the separate-LINK-block choice for JCAMP-LINK. NRecordsMax: records a file
// (2,000,000,000 for no split). Every code that writes records asks the export right first; a
// refusal ends the command. Codes without a command do nothing.
void ProcessExport(TMDIChild& Child, const AnsiString& FileName, int32_t FilterIndex,
                   bool ChembaseCompartible, bool AddHydrogens, bool AddIDNumber, int32_t NRecordsMax);

// FileName: the source. ListResult: the list-import panel's choice (0 a subset of the matched
// records, 1 mark them, -1 no panel). With Shift or Ctrl held, the SD file code imports every SD
// file of FileName's folder not imported before. After any code the window's menus are refreshed.
void ProcessImport(TMDIChild& Child, const AnsiString& FileName, int32_t FilterIndex, int32_t ListResult);
