#pragma once
// The document window's transfers through the format plug-ins of the format list: transfer codes
// 20 and above name the plug-in at position code - 20. The export asks which database field goes to
// each plug-in field and runs in the background; the import asks the reverse (a database still
// without records and fields takes the plug-in's fields) and runs on the main thread with a
// cancellable progress window. A record the plug-in returns in blocks that do not hold its fields is
// named in the history log and left out; the import goes on with the next one.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

class TCustomExportThread;
class TMDIChild;

// The started thread, already in the window's list of plug-in export threads with the window's
// worker end as its end handler; nil when nothing was started (no such format, library not loaded,
// exports missing, the matching cancelled), silently.
TCustomExportThread* ExportWithFormatPlugin(TMDIChild& Child, int32_t FilterIndex,
                                            const AnsiString& FileName);

// The records are in the database when it returns. With update mode off the user is told so and
// nothing happens.
void ImportWithFormatPlugin(TMDIChild& Child, int32_t FilterIndex, const AnsiString& FileName);

// Appends to the dialog's filter (entries joined by "|") and codes the entry of each format plug-in
// that offers the direction, in list order: its format name, " (*.", its extension, ")|*." and its
// extension, with the code 20 + its position. A plug-in whose entry cannot be built ends the entries.
void AddFormatPluginEntries(bool ForExport, AnsiString& Filter, std::vector<int32_t>& Codes);
// The extension of the plug-in that code names; empty for any other code.
AnsiString FormatPluginExtension(int32_t Code);
