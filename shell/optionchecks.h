#pragma once
// The checks the Options dialog makes before it takes over a folder or an extension. Neither
// changes the process's current folder: that would move where every bare file name resolves,
// for every thread.

#include "platform/rtl/types.h"

// True when Folder exists, is a folder and can be listed.
bool FolderUsable(const AnsiString& Folder);
// True when "My_Temp." followed by Extension can be created as a file: it is created and deleted
// in a fresh private temporary folder. The characters Windows refuses in file names ("/", "\",
// ":", "*", "?", '"', "<", ">", "|" and control characters) are refused here too, so that the
// names the program makes stay valid wherever its files travel.
bool ExtensionUsable(const AnsiString& Extension);
