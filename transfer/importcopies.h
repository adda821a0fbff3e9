#pragma once
// The converted copy an import makes of a source file with Unix line ends lies in the user's
// temporary folder, readable by its owner alone, and carries the program's process number in its
// name: a copy left behind by a program that was killed can then be told from one in use and is
// removed at the next start.

#include <cstdint>

#include "platform/rtl/types.h"

// A new empty copy file "zarnimport<process>-<random>.sdf" in the temporary folder; "" when it
// cannot be created.
AnsiString CreateImportCopyFile();

// Removes the import copies in the temporary folder that are this user's and whose process no
// longer runs; other files, other users' copies and copies of running programs stay. Gives the
// number removed.
int32_t RemoveStaleImportCopies();
