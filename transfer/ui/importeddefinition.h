#pragma once
// A view form, table or print template read from its text file joins the database's definition:
// the definition file is rewritten, unless the database is read-only, when the user learns that
// the definition lives only until the window closes.

#include "platform/rtl/types.h"

class TMDIChild;

// Word names the kind ("form", "table"), Name the definition read.
void KeepImportedDefinition(TMDIChild& Child, const char* Word, const AnsiString& Name);
