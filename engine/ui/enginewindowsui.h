#pragma once
// Fills the engine's window hooks with the engine's dialogs, the shared progress window and the
// main window's effects. The program's start-up calls it, and test mains that want windows.

void RegisterEngineWindows();
