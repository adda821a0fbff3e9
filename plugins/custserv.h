#pragma once
// Service plug-ins: menu commands acting on the current structure, recognised by the export
// InvokeService.

#include <memory>

#include "platform/rtl/dynlib.h"
#include "plugins/registry.h"

struct TCustomServiceRecord {
  AnsiString FDLLName;
  AnsiString FMenuItemName;  // from GetMenuItemName; empty when it is missing or gives no name
  // From command 0 of InvokeService: the submenu caption and the command captions, separated by "|".
  AnsiString FServiceData;
  int32_t FDLLSize = 0;
  TDateTime FDLLDate = 0;
  bool operator==(const TCustomServiceRecord&) const = default;
};
void WriteRecord(TStream& Stream, const TCustomServiceRecord& Record);
// A menu item name longer than 100 characters is a read error: the cache was not written by us.
void ReadRecord(TStream& Stream, TCustomServiceRecord& Record);

class TCustomService : public TPluginRegistry<TCustomServiceRecord> {};

extern std::unique_ptr<TCustomService> CustomServiceRegistry;

bool ProbeServicePlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate);

int32_t CustomServiceCount();
bool GetCustomServiceInfo(int32_t Index, int32_t BufSize, char* DLLName, char* MenuItemName,
                          char* ServiceData);
