#pragma once
// Operating-system error texts for the runtime's error messages.

#include "platform/rtl/types.h"

// The system's text for an errno value ("No such file or directory").
AnsiString SysErrorMessage(int errorCode);
