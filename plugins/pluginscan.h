#pragma once
// The plug-in scan at start-up: the libraries ("*.so") in the program folder are compared with
// what the registries remember; only new and changed libraries are loaded and probed.

#include <vector>

#include "platform/rtl/dynlib.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"

// Offers a loaded library to the probes of every kind; true when any recognised it.
bool ProbePluginDll(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate);

// Runs the scan of the program folder unless it already ran in this process.
void ScanPlugins();
// The scan of one folder: hidden files, other extensions, everything that is not a regular file and
// the running module itself are left out. A failure shows "Error while loading %s: %s".
void ScanPluginDlls(const AnsiString& Folder = ProgramFolder());

// Whether the program's arguments ask only to register or unregister it, which skips the scan and
// the plug-in controls.
bool SkipsPluginScan(const std::vector<AnsiString>& Arguments);
