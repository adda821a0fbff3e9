#pragma once
// Whether the files the program writes beside itself (history log, plug-in cache, logs, lists) go
// into its folder when that folder is writable, as they do by default. Turned off, they go into the
// user data folder, as from a program folder that is not writable: a test program keeps them in its
// sandbox so, never in the build folder.

void SetWritesInProgramFolder(bool Allowed);
