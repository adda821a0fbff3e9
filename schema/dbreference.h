#pragma once
// Database references: the items of a reference list name a database definition file and a
// field of it, separated by a tab. New references are stored relative to the folder of the
// database whose fields are being edited.

#include <cstdint>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

// The definition file of the database whose field list is being edited; the engine sets it around
// the database content dialog. Empty otherwise.
extern AnsiString EditedDatabaseFileName;

// The folder that stored reference paths are relative to: that of EditedDatabaseFileName, else the
// program's; with a trailing delimiter.
AnsiString ReferenceBaseFolder();
// A stored database path as a full file name: a relative one is taken from ReferenceBaseFolder.
AnsiString ResolveReferencePath(const AnsiString& stored);
// A chosen database file as it is stored: relative to ReferenceBaseFolder when it lies inside it.
AnsiString MakeReferencePath(const AnsiString& fileName);

// "Reference to databases" for the items (a database, a tab and a field each, the item ID as
// object). True after OK: ItemID is then the chosen reference's (unchanged without a choice) and
// IsModified tells whether Items was rewritten. Cancel, or no registered dialog, gives false and
// IsModified false.
bool ExecuteDBReferenceListDialog(TObject* AOwner, const AnsiString& Caption, TStringList& Items,
                                  int32_t& ItemID, bool& IsModified);
