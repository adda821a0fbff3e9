#pragma once
// What the start-up decides before any window exists: whether this executable may run at all, and
// in which mode the command line starts it.

#include <vector>

#include "platform/rtl/types.h"

// True when a whole component of the executable's full path reads "ZARN" once its letters a to z
// are upper-cased (plug-ins find the program by that name). Only the path is tested, so a renamed
// executable inside a folder named "zarn" runs.
bool RunPermitted(const AnsiString& ExecutablePath);

enum class TStartMode { Standalone, Automation, Register, Unregister };

// The mode the switches give: "/" or "-" followed, in any letter case, by "AUTOMATION" or
// "EMBEDDING" (automation), "REGSERVER" or "REGSERVERPERUSER" (register), "UNREGSERVER" or
// "UNREGSERVERPERUSER" (unregister); the first such switch decides. Arguments exclude the
// program's own name.
TStartMode StartModeOf(const std::vector<AnsiString>& Arguments);
