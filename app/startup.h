#pragma once
// The windows the program makes at start-up, in their order: the main window first, then the one
// structure editor dialog that every edit of a structure or a query uses.

class TApplication;
class TMainFrame;

// Makes the main window (the application's main form) and then the editor dialog; a failure to make
// the dialog leaves FormSEDialog empty and the program runs without it.
TMainFrame* CreateStartupForms(TApplication& App);
