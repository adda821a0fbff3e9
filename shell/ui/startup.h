#pragma once
// The life of the process around its message loop: the start-up code (start guard, current
// folder, splash, plug-in cache, options), the main block that makes the four application windows,
// drops the splash and runs the loop, and the end.

#include <functional>

#include "platform/rtl/types.h"
#include "shell/startguard.h"

class TApplication;

// The makers of the four windows the main block creates, in this order (an empty one makes
// nothing). A failure of the first three ends the start-up; a failing structure editor dialog
// leaves the program without one.
struct TStartupForms {
  std::function<void()> MainWindow;
  std::function<void()> QueryForm;
  std::function<void()> QueryDefinitionForm;
  std::function<void()> StructureEditorDialog;
};

// The start-up code of a permitted start (RunPermitted), once the application object exists: the
// program folder becomes the current folder, a standalone start shows the splash at once, the
// plug-in registries are read from their cache, and the options are loaded with the working
// folders set from them.
void RunStartupCode(const AnsiString& ExecutablePath, TStartMode Mode);

// The main block up to its message loop: the windows are made (the hourglass showing meanwhile),
// the splash is told to close once the loop runs and the initialization counts as done. An error
// in making the first three windows propagates once the splash and cursor are dealt with; the
// loop must then not run. The main window shows only in a standalone start.
void StartMainBlock(TApplication& App, TStartMode Mode, const TStartupForms& Forms);

// True once the main block has made its windows (reported to automation clients).
bool InitializationDone();

// Whether the splash window exists (its close is handled by the message loop).
bool SplashExists();
// Frees a splash that still exists (the process's end).
void ReleaseSplash();
// The process's end, once the windows are gone: a splash that still exists is freed and the
// plug-in registries are written to their cache and emptied.
void EndProgram();
