#pragma once
// Program-wide folders and names that the windows hand on to each other (the shell loads and saves
// the options among them). The data folder is where the file dialogs of field values start and the
// folder of the file last chosen in one; it is the DataDirectory option, set from the stored option
// at start-up and whenever the options are accepted. A link definition leaves the database file and
// the key field name of the link for the main window.

#include "platform/rtl/types.h"

// The current data folder (CurrentDataFolder of the options).
AnsiString LastDataFolder();
void SetLastDataFolder(const AnsiString& Value);
AnsiString LinkDatabaseFile();
void SetLinkDatabaseFile(const AnsiString& Value);
AnsiString LinkKeyFieldName();
void SetLinkKeyFieldName(const AnsiString& Value);
