#pragma once
// The plug-in cache file "DLLDat1.dat": what each plug-in library said about itself, so that a
// start probes only the libraries that are new or changed. It holds the nine registry blocks in
// the order data type, graphic, service, format, help, search, structure format, import and
// export, dialog (the dialog block may be missing).

#include "platform/rtl/files.h"

// Where the cache lies: beside the program when that folder is writable, else in the user's data
// folder; it is read from where it is written.
AnsiString PluginCacheFileName();

// Reads the cache into the registries. Records of libraries that are gone, or that lie in another
// folder than PluginFolder, are dropped. A damaged file (a short block, a record cut by the end, a
// service menu item name over 100 characters, a length past the end) clears every registry and is
// deleted. A missing or empty file reads nothing.
void LoadPluginCache(const AnsiString& FileName = PluginCacheFileName(),
                     const AnsiString& PluginFolder = ProgramFolder());

// Writes every registry to the cache (a new file renamed over the old one), then clears the
// registries. A cache that cannot be written is deleted.
void SavePluginCache(const AnsiString& FileName = PluginCacheFileName());

// Empties the nine registries.
void ClearPluginRegistries();
