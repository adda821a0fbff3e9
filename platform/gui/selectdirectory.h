#pragma once
// The platform's folder chooser.

#include "platform/rtl/types.h"

class TWinControl;

// Lets the user choose a folder, starting at Directory (the current folder when empty); true and
// the folder in Directory when one was chosen.
bool SelectDirectory(const AnsiString& Caption, AnsiString& Directory, TWinControl* Parent = nullptr);
