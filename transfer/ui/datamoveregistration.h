#pragma once
// Lets the database engine create the "Data copy" window (its record rewrites and reads show it).
// The program's start-up and the test mains that want the window call this.

void RegisterDataMoveWindow();
