#pragma once
// The rights given in this run: a password once typed right opens that right to every engine of the
// same database (the same file, however its path is written) until the program ends.

#include "engine/passwords.h"
#include "platform/rtl/types.h"

// BaseName: the database's path without extension.
bool GrantedInRun(const AnsiString& BaseName, TPasswordKind Kind);
void GrantInRun(const AnsiString& BaseName, TPasswordKind Kind);
