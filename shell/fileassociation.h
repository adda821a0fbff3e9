#pragma once
// Database files open in this program from the desktop: a MIME type for "*." + the database
// extension and a desktop entry that starts the program with the file, written for the user only
// when missing or different.

#include "platform/rtl/desktopfiles.h"

// The association of database files with the extension (without the dot) to Program (full path).
TDesktopAssociation DatabaseAssociation(const AnsiString& Extension, const AnsiString& Program);
// Writes it unless Extension is empty; failures stay silent (the program works without it).
void AssociateDatabaseFiles(const AnsiString& Extension, const AnsiString& Program);
