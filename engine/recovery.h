#pragma once
// The first step of an open that may write: a change that a killed process left under way is
// finished (a write in place, a replacement of data files) or undone (an append is cut back to the
// ends it noted), and the unique-named files of the database that no note names are deleted. What
// was done goes to the history log. A read-only database is left as it is: its scan reports a cut
// record as damaged.

#include "platform/rtl/types.h"

class TDBManager;

void RecoverInterruptedChange(TDBManager& DB);

// True when Name (without folder) is a unique-named file of DB under way: "." and one of its file
// names, then "." and a random part and ".tmp".
bool IsUniqueNameOfDatabase(const TDBManager& DB, const AnsiString& Name);
