#pragma once
// The program-level batch operations that the application automation object runs by code.

#include "platform/rtl/types.h"

// The database that the merge of the matching databases of Folder fills: Folder, a "/" unless it
// ends with "/" or "\", "CommonDB", "_" and Filter when it is not empty, "." and the database
// extension option.
AnsiString MergeTargetName(const AnsiString& Folder, const AnsiString& Filter);
