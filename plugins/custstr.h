#pragma once
// Structure-format plug-ins: structure file formats for the structure open and save dialogs,
// recognised by the export GetChemFormatName giving a whole-number format type.

#include <memory>

#include "platform/rtl/dynlib.h"
#include "plugins/registry.h"

// Also the record of the import and export plug-ins, which say the same about themselves.
struct TCustomStructureRecord {
  AnsiString FDLLName;
  AnsiString FFormatName;
  AnsiString FExtensionName;
  int32_t FFormatType = 0;  // what the plug-in can do, as the structure formats read it
  int32_t FDLLSize = 0;
  TDateTime FDLLDate = 0;
  bool operator==(const TCustomStructureRecord&) const = default;
};
void WriteRecord(TStream& Stream, const TCustomStructureRecord& Record);
void ReadRecord(TStream& Stream, TCustomStructureRecord& Record);

class TCustomStructure : public TPluginRegistry<TCustomStructureRecord> {};

extern std::unique_ptr<TCustomStructure> CustomStructureRegistry;

bool ProbeStructurePlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate);

int32_t CustomStructureCount();
bool GetCustomStructureInfo(int32_t Index, int32_t BufSize, char* DLLName, char* FormatName,
                            char* ExtensionName, int32_t& FormatType);
