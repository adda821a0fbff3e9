#pragma once
// The document window's copy of its current record set into a new database, in the current layout
// or in that of an older program, split into numbered part databases of NRecordsMax records each
// when the set holds more.

#include <cstdint>

#include "platform/rtl/types.h"

class TMDIChild;

// FN: the new database's path without extension. FilterIndex: the transfer code (new database or
// one of the three older-program copies). The names of the parts are checked first: a database open
// in a window is refused, existing databases of those names are deleted after one question. The
// engine writes each part's definition; the copy thread then fills the data files.
void ExportToNewBase(TMDIChild& Child, const AnsiString& FN, int32_t FilterIndex, int32_t NRecordsMax);

inline constexpr char sExportToOpenDatabase[] = "Cannot export to the open database";
inline constexpr char sReplaceDatabases[] = "The following databases exist and will be deleted: %s. Continue?";
