#pragma once
// A whole record on the clipboard, in the program's own format "DATABASE_RECORD" (the block of
// transfer/recordblock.h): copied from one document window with its database's field list and
// appended by another (or the same) one, its fields matched by name.

#include <cstdint>

// Registers "DATABASE_RECORD"; the program's start-up and the test mains call it once.
void RegisterRecordClipboardFormat();
// Its number; 0 before the registration.
uint32_t RecordClipboardFormat();

class TMDIChild;

// Puts the window's current record on the clipboard, after the shown edit is saved and the
// database's export right granted; "data for physical entry No. %d has been inserted at
// clipboard" goes to the history log.
void CopyToClipboard(TMDIChild& Child);

// Appends the clipboard's record to the window's database and set, its fields matched to the
// window's by name; with Shift held and a field unmatched, the matching dialog decides. Refused,
// with a message, while update mode is off; a block that does not read ends it silently.
void PasteFromClipboard(TMDIChild& Child);
