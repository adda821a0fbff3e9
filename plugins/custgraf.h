#pragma once
// Graphic plug-ins: pictures of record data drawn by a plug-in library, recognised by the exports
// GetDataID and GetGraphicInfo.

#include <memory>

#include "platform/rtl/dynlib.h"
#include "platform/rtl/hostabi.h"
#include "plugins/registry.h"

struct TCustomGraphicRecord {
  TGUID FDataID{};  // the identifier of the picture kind
  AnsiString FDLLName;
  AnsiString FDataDescription;  // from GetGraphicInfo
  AnsiString FFieldName;        // the description's first line
  // The record data that the picture is drawn from.
  int32_t FFieldType = 0;
  int32_t FArraySize = 0;
  int32_t FAtomAssigned = 0;
  int32_t FRangeFlag = 0;
  AnsiString FBitmapStream;  // the bytes of the icon's bitmap file image; empty when none
  bool FIsMetafile = false;  // exports GetMetafile
  bool FIsWindow = false;    // exports PaintWindow
  int32_t FDLLSize = 0;
  TDateTime FDLLDate = 0;
  bool operator==(const TCustomGraphicRecord&) const = default;
};
void WriteRecord(TStream& Stream, const TCustomGraphicRecord& Record);
void ReadRecord(TStream& Stream, TCustomGraphicRecord& Record);

class TCustomGraphic : public TPluginRegistry<TCustomGraphicRecord> {
 public:
  // Whether a record has DataID; FName receives its field name (emptied first).
  bool IsIDPresent(const TGUID& DataID, AnsiString& FName) const;
};

extern std::unique_ptr<TCustomGraphic> CustomGraphicRegistry;

bool ProbeGraphicPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate);

int32_t CustomGraphicCount();
// Bitmap receives a new moveable block with a copy of the icon (0 when there is none, or when the
// result is false); the caller frees it.
bool GetCustomGraphicInfo(int32_t Index, int32_t BufSize, TGUID& DataID, char* DLLName, char* Description,
                          char* FieldName, int32_t& FieldType, int32_t& ArraySize, int32_t& AtomAssigned,
                          int32_t& RangeFlag, HGLOBAL& Bitmap, bool& IsMetafile, bool& IsWindow);
