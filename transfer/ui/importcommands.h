#pragma once
// The document window's commands that fill its database from an SD or an RD file: the file is
// surveyed, its data items are matched to the database's fields (or become the fields of a
// database still without records), and every record is appended, overwrites the record with the
// same structure or is skipped, as the duplicate option or the user in "Identical structures"
// decides. The import log tells what became of each record and is shown in "Import results" at
// the end; unreadable and skipped records can be copied into files of their own.

#include "platform/rtl/types.h"

class TMDIChild;

// Set by File > Open while Shift is held: the next import into the new database stores dummy
// screens and leaves the database temporary.
inline bool QuickTemporaryImport = false;

// False when the database may not be changed, the file's line ends could not be converted, the
// survey found nothing or was cancelled, or a record could not be stored; true otherwise (also
// after a cancel). Raises EInOutError for a temporary database. displayDialog: whether the field
// matching is shown.
bool ImportSDF(TMDIChild& Child, const AnsiString& FN, bool displayDialog);
bool ImportRDF(TMDIChild& Child, const AnsiString& FN);

// The JCAMP-LINK layout is not available: raises EInOutError for a temporary database, otherwise
// the user is told so and the answer is false.
bool ImportJCAMP(TMDIChild& Child, const AnsiString& FN);

inline constexpr char sJCAMPImportNotAvailable[] = "JCAMP-LINK import is not available.";
