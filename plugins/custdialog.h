#pragma once
// Dialog plug-ins: a button on a data form that opens the plug-in's own dialog, recognised by the
// export GetDialogParameters (whatever it answers).

#include <memory>

#include "platform/rtl/dynlib.h"
#include "plugins/registry.h"

struct TCustomWindowRecord {
  AnsiString FDLLName;
  AnsiString FDatabaseName;
  AnsiString FFieldName;  // the field whose form control gets the button
  AnsiString FReserved;   // the button's caption
  int32_t FFieldType = 0;
  int32_t FArraySize = 0;
  int32_t FReserved1 = 0;
  int32_t FReserved2 = 0;
  bool FIsRange = false;
  bool FIsAtomAssigned = false;
  int32_t FDLLSize = 0;
  TDateTime FDLLDate = 0;
  bool operator==(const TCustomWindowRecord&) const = default;
};
void WriteRecord(TStream& Stream, const TCustomWindowRecord& Record);
void ReadRecord(TStream& Stream, TCustomWindowRecord& Record);

class TCustomWindow : public TPluginRegistry<TCustomWindowRecord> {};

extern std::unique_ptr<TCustomWindow> CustomWindowRegistry;

bool ProbeWindowPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate);

int32_t CustomWindowCount();
// Reserved1 and Reserved2 are left as they are.
bool GetCustomWindowInfo(int32_t Index, int32_t BufSize, char* DLLName, char* DatabaseName, char* FieldName,
                         char* Reserved, int32_t& FieldType, int32_t& ArraySize, int32_t& Reserved1,
                         int32_t& Reserved2, bool& IsRange, bool& IsAtomAssigned);
