#pragma once
// Help plug-ins: help files added to the Help menu, recognised by the export GetHelpDescription.

#include <memory>

#include "platform/rtl/dynlib.h"
#include "plugins/registry.h"

struct TCustomHelpRecord {
  AnsiString FDLLName;
  AnsiString FFileName;   // the help file's name
  AnsiString FTitleName;  // the caption of its Help menu entry
  int32_t FDLLSize = 0;
  TDateTime FDLLDate = 0;
  bool operator==(const TCustomHelpRecord&) const = default;
};
void WriteRecord(TStream& Stream, const TCustomHelpRecord& Record);
void ReadRecord(TStream& Stream, TCustomHelpRecord& Record);

class TCustomHelp : public TPluginRegistry<TCustomHelpRecord> {};

extern std::unique_ptr<TCustomHelp> CustomHelpRegistry;

// A help plug-in that fails is simply not recognised: no message.
bool ProbeHelpPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate);

int32_t CustomHelpCount();
bool GetCustomHelpInfo(int32_t Index, int32_t BufSize, char* DLLName, char* Title, char* FileName);
