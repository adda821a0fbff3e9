#pragma once
// Format plug-ins: file formats of field data, recognised by the export GetFormatDescription
// together with SaveCustomFormat, LoadCustomFormat or both.

#include <memory>

#include "platform/rtl/dynlib.h"
#include "plugins/registry.h"

struct TCustomFormatRecord {
  AnsiString FName;  // the format's name
  AnsiString FExt;   // its file extension
  AnsiString FDLLName;
  int32_t FLoadSave = 0;  // -1 the library loads and saves, 1 it only saves, 0 it only loads
  // The field data that the format carries.
  int32_t FFieldType = 0;
  int32_t FArraySize = 0;
  int32_t FRangeFlag = 0;
  int32_t FAtomAssigned = 0;
  int32_t FPictureType = 0;
  int32_t FDLLSize = 0;
  TDateTime FDLLDate = 0;
  bool operator==(const TCustomFormatRecord&) const = default;
};
void WriteRecord(TStream& Stream, const TCustomFormatRecord& Record);
void ReadRecord(TStream& Stream, TCustomFormatRecord& Record);

class TCustomFormat : public TPluginRegistry<TCustomFormatRecord> {};

extern std::unique_ptr<TCustomFormat> CustomFormatRegistry;

bool ProbeFormatPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate);

int32_t CustomFormatCount();
bool GetCustomFormatInfo(int32_t Index, int32_t BufSize, char* DLLName, char* Name, char* Ext,
                         int32_t& LoadSave, int32_t& FieldType, int32_t& ArraySize, int32_t& RangeFlag,
                         int32_t& AtomAssigned, int32_t& PictureType);
