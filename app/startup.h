#pragma once
// The program's own part of the start-up, shared by the program and its tests: the services it
// registers with the shell and the makers of the windows the main block creates.

#include "shell/ui/startup.h"

class TApplication;

// The program's windows, dialogs, formats and engine hooks that the libraries below it call back
// into, registered before any window is made.
void RegisterProgramServices();
// Tools > Options shows the Options dialog; plug-ins get the application automation object and
// document windows their document objects.
void RegisterShellServices();

// The main window (the application's main form), then the query form and the query definition
// form once they are built, then the one structure editor dialog that every edit of a structure
// or a query uses; a failure to make the dialog leaves FormSEDialog empty.
TStartupForms ProgramStartupForms(TApplication& App);
