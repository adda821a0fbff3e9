#include "plugins/custfmt.h"

#include "plugins/cachefields.h"
#include "plugins/probing.h"
#include "plugins/querytexts.h"

std::unique_ptr<TCustomFormat> CustomFormatRegistry = std::make_unique<TCustomFormat>();

namespace {

constexpr size_t kDescriptionBuffer = 256;

}  // namespace

void WriteRecord(TStream& Stream, const TCustomFormatRecord& Record) {
  WriteCacheText(Stream, Record.FDLLName);
  WriteCacheText(Stream, Record.FName);
  WriteCacheText(Stream, Record.FExt);
  Stream.WriteInt32(Record.FDLLSize);
  Stream.WriteDouble(Record.FDLLDate);
  for (int32_t value : {Record.FLoadSave, Record.FFieldType, Record.FArraySize, Record.FRangeFlag,
                        Record.FAtomAssigned, Record.FPictureType})
    Stream.WriteInt32(value);
}

void ReadRecord(TStream& Stream, TCustomFormatRecord& Record) {
  Record.FDLLName = ReadCacheText(Stream);
  Record.FName = ReadCacheText(Stream);
  Record.FExt = ReadCacheText(Stream);
  Record.FDLLSize = Stream.ReadInt32();
  Record.FDLLDate = Stream.ReadDouble();
  for (int32_t* value : {&Record.FLoadSave, &Record.FFieldType, &Record.FArraySize, &Record.FRangeFlag,
                         &Record.FAtomAssigned, &Record.FPictureType})
    *value = Stream.ReadInt32();
}

bool ProbeFormatPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate) {
  const AnsiString path = CompletePluginPath(DLLName);
  if (!HLibrary || !CustomFormatRegistry) return false;
  auto getFormatDescription = FindPluginExport<TGetFormatDescriptionProc>(HLibrary, "GetFormatDescription");
  const bool saves = HasPluginExport(HLibrary, "SaveCustomFormat");
  const bool loads = HasPluginExport(HLibrary, "LoadCustomFormat");
  if (!getFormatDescription || !(saves || loads)) return false;
  return RunProbeGuarded(
      [&] {
        TCustomFormatRecord record;
        char name[kDescriptionBuffer] = {};
        char ext[kDescriptionBuffer] = {};
        getFormatDescription(name, ext, &record.FFieldType, &record.FArraySize, &record.FRangeFlag,
                             &record.FAtomAssigned, &record.FPictureType);
        record.FName = BufferText(name, sizeof name);
        record.FExt = BufferText(ext, sizeof ext);
        record.FLoadSave = saves && loads ? -1 : saves ? 1 : 0;
        record.FDLLName = path;
        record.FDLLSize = DLLSize;
        record.FDLLDate = DLLDate;
        CustomFormatRegistry->Append(std::move(record));
        return true;
      },
      [] { ShowProbeError("CustFmt: Error data access"); });
}

int32_t CustomFormatCount() {
  return CustomFormatRegistry ? static_cast<int32_t>(CustomFormatRegistry->MaxIndex()) : 0;
}

bool GetCustomFormatInfo(int32_t Index, int32_t BufSize, char* DLLName, char* Name, char* Ext,
                         int32_t& LoadSave, int32_t& FieldType, int32_t& ArraySize, int32_t& RangeFlag,
                         int32_t& AtomAssigned, int32_t& PictureType) {
  if (!CustomFormatRegistry || !CustomFormatRegistry->ValidIndex(Index)) return false;
  const TCustomFormatRecord record = CustomFormatRegistry->GetRecord(Index);
  LoadSave = record.FLoadSave;
  FieldType = record.FFieldType;
  ArraySize = record.FArraySize;
  RangeFlag = record.FRangeFlag;
  AtomAssigned = record.FAtomAssigned;
  PictureType = record.FPictureType;
  return CopyQueryTexts(BufSize, {{DLLName, record.FDLLName}, {Name, record.FName}, {Ext, record.FExt}});
}
