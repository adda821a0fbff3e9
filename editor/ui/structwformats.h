#pragma once
// The structure window's format numbers: load numbers (1 to 6 built in, from 7 the readable
// plug-ins) and save numbers (1 template file, 2 metafile, 3 to 7 the built-in text formats, from 8
// the writable plug-ins).

#include <cstdint>
#include <vector>

#include "formats/structfiles/formatnames.h"

// The writable plug-in formats (types 10 and 11) in list order.
std::vector<const TChemFormatNode*> WritableFormats();
// The readable plug-in format of a load number, the writable one of a save number; nullptr when
// there is none.
const TChemFormatNode* ReadableFormat(int32_t LoadNumber);
const TChemFormatNode* WritableFormat(int32_t SaveNumber);
// The save number of a format name: 1 for the template file's name, 2 for any part of
// "|Windows metafile|*.wmf", 8 and up for a writable plug-in; 0 for anything else (the built-in text
// formats are chosen in the save dialog).
int32_t SaveFormatNumber(const AnsiString& FormatName);
