/*
 * Recognises graphic libraries, keeps a record for each accepted one in a global registry and
 * answers index queries from it. The probe requires both exports, asks for the identifier first
 * and appends a record only once it is filled. WriteRecord and ReadRecord carry the same records
 * through a stream, which restores them without calling the library. The count and info calls work
 * from the registry's records.
 */
#include "plugins/custgraf.h"

#include <cstring>

#include "core/textutils.h"
#include "platform/rtl/sysutils.h"
#include "plugins/cachefields.h"
#include "plugins/probing.h"
#include "plugins/querytexts.h"

std::unique_ptr<TCustomGraphic> CustomGraphicRegistry = std::make_unique<TCustomGraphic>();

// The order of the writes is the stream's layout. ReadRecord takes the fields back by position, so
// a field added, dropped or moved here must change there too.
void WriteRecord(TStream& Stream, const TCustomGraphicRecord& Record) {
  WriteCacheText(Stream, Record.FDLLName);
  WriteCacheText(Stream, Record.FDataDescription);
  WriteCacheText(Stream, Record.FFieldName);
  Stream.WriteInt32(Record.FDLLSize);
  Stream.WriteDouble(Record.FDLLDate);
  WriteCacheGUID(Stream, Record.FDataID);
  Stream.WriteBool(Record.FIsMetafile);
  Stream.WriteBool(Record.FIsWindow);
  for (int32_t value : {Record.FFieldType, Record.FArraySize, Record.FAtomAssigned, Record.FRangeFlag})
    Stream.WriteInt32(value);
  WriteCacheBytes(Stream, Record.FBitmapStream);
}

void ReadRecord(TStream& Stream, TCustomGraphicRecord& Record) {
  Record.FDLLName = ReadCacheText(Stream);
  Record.FDataDescription = ReadCacheText(Stream);
  Record.FFieldName = ReadCacheText(Stream);
  Record.FDLLSize = Stream.ReadInt32();
  Record.FDLLDate = Stream.ReadDouble();
  Record.FDataID = ReadCacheGUID(Stream);
  Record.FIsMetafile = Stream.ReadBool();
  Record.FIsWindow = Stream.ReadBool();
  // Pointers let the loop store into the record itself. The atom flag comes before the range flag,
  // as in WriteRecord; both are plain integers, so a swap would raise no error.
  for (int32_t* value : {&Record.FFieldType, &Record.FArraySize, &Record.FAtomAssigned, &Record.FRangeFlag})
    *value = Stream.ReadInt32();
  Record.FBitmapStream = ReadCacheBytes(Stream);
}

bool TCustomGraphic::IsIDPresent(const TGUID& DataID, AnsiString& FName) const {
  FName.clear();
  for (const TCustomGraphicRecord& record : Records()) {
    if (!(record.FDataID == DataID)) continue;
    FName = record.FFieldName;
    return true;
  }
  return false;
}

bool ProbeGraphicPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate) {
  const AnsiString path = CompletePluginPath(DLLName);
  if (!HLibrary || !CustomGraphicRegistry) return false;
  auto getDataID = FindPluginExport<TGetDataIDProc>(HLibrary, "GetDataID");
  auto getGraphicInfo = FindPluginExport<TGetGraphicInfoProc>(HLibrary, "GetGraphicInfo");
  if (!getDataID || !getGraphicInfo) return false;
  return RunProbeGuarded(
      [&] {
        TCustomGraphicRecord record;
        getDataID(&record.FDataID);
        AnsiString fieldName;
        // The identifier is checked before GetGraphicInfo is called, so a duplicate is refused
        // before the library is asked for an icon.
        if (CustomGraphicRegistry->IsIDPresent(record.FDataID, fieldName)) {
          ShowProbeError(Format("Can not use library %s: another library has already supported the field %s.",
                                path, fieldName));
          return false;
        }
        const char* description = nullptr;
        TOwnedGlobalBlock bitmap;
        getGraphicInfo(&record.FFieldType, &record.FArraySize, &record.FAtomAssigned, &record.FRangeFlag,
                       bitmap.Address(), &description);
        // The record gets its own bytes, because the block lives only until the probe returns.
        record.FBitmapStream = bitmap.Bytes();
        // The library may leave the description null, and a null pointer must not reach the string
        // assignment.
        record.FDataDescription = description ? description : "";
        record.FFieldName = FirstLineOfPChar(description);
        // These two exports are optional: they are looked up here, not called, and do not decide
        // recognition.
        record.FIsMetafile = HasPluginExport(HLibrary, "GetMetafile");
        record.FIsWindow = HasPluginExport(HLibrary, "PaintWindow");
        record.FDLLName = path;
        record.FDLLSize = DLLSize;
        record.FDLLDate = DLLDate;
        CustomGraphicRegistry->Append(std::move(record));
        return true;
      },
      [] { ShowProbeError("CustGraph: Error data access"); });
}

int32_t CustomGraphicCount() {
  // Indices start at 1, so the highest index is also the count: three records give 3.
  return CustomGraphicRegistry ? static_cast<int32_t>(CustomGraphicRegistry->MaxIndex()) : 0;
}

bool GetCustomGraphicInfo(int32_t Index, int32_t BufSize, TGUID& DataID, char* DLLName, char* Description,
                          char* FieldName, int32_t& FieldType, int32_t& ArraySize, int32_t& AtomAssigned,
                          int32_t& RangeFlag, HGLOBAL& Bitmap, bool& IsMetafile, bool& IsWindow) {
  if (!CustomGraphicRegistry || !CustomGraphicRegistry->ValidIndex(Index)) return false;
  const TCustomGraphicRecord record = CustomGraphicRegistry->GetRecord(Index);
  DataID = record.FDataID;
  FieldType = record.FFieldType;
  ArraySize = record.FArraySize;
  AtomAssigned = record.FAtomAssigned;
  RangeFlag = record.FRangeFlag;
  IsMetafile = record.FIsMetafile;
  IsWindow = record.FIsWindow;
  // Cleared before the texts are copied, and filled only after that succeeds, so a failed copy
  // neither returns nor leaks a block.
  Bitmap = nullptr;
  if (!CopyQueryTexts(BufSize, {{DLLName, record.FDLLName},
                                {Description, record.FDataDescription},
                                {FieldName, record.FFieldName}}))
    return false;
  // An empty icon skips the allocation, since a moveable request for zero bytes would return a
  // handle to a discarded block.
  if (!record.FBitmapStream.empty()) {
    Bitmap = GlobalAlloc(GMEM_MOVEABLE, record.FBitmapStream.size());
    if (!Bitmap) throw EOutOfResources("Out of memory");
    std::memcpy(GlobalLock(Bitmap), record.FBitmapStream.data(), record.FBitmapStream.size());
    GlobalUnlock(Bitmap);
  }
  return true;
}
