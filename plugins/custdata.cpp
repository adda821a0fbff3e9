#include "plugins/custdata.h"

#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "plugins/cachefields.h"
#include "plugins/probing.h"
#include "plugins/querytexts.h"

std::unique_ptr<TCustomData> CustomDataRegistry = std::make_unique<TCustomData>();

void WriteRecord(TStream& Stream, const TCustomDataRecord& Record) {
  WriteCacheText(Stream, Record.FDLLName);
  WriteCacheText(Stream, Record.FDataDescription);
  WriteCacheText(Stream, Record.FFieldName);
  Stream.WriteInt32(Record.FDLLSize);
  Stream.WriteDouble(Record.FDLLDate);
  WriteCacheGUID(Stream, Record.FDataID);
  for (bool flag : {Record.FHasMenu, Record.FIsSearch, Record.FIsMetafile, Record.FIsText, Record.FIsWindow})
    Stream.WriteBool(flag);
}

void ReadRecord(TStream& Stream, TCustomDataRecord& Record) {
  Record.FDLLName = ReadCacheText(Stream);
  Record.FDataDescription = ReadCacheText(Stream);
  Record.FFieldName = ReadCacheText(Stream);
  Record.FDLLSize = Stream.ReadInt32();
  Record.FDLLDate = Stream.ReadDouble();
  Record.FDataID = ReadCacheGUID(Stream);
  for (bool* flag :
       {&Record.FHasMenu, &Record.FIsSearch, &Record.FIsMetafile, &Record.FIsText, &Record.FIsWindow})
    *flag = Stream.ReadBool();
}

bool TCustomData::IsIDPresent(const TGUID& DataID, AnsiString& FName, AnsiString& LibName) const {
  FName.clear();
  LibName.clear();
  for (const TCustomDataRecord& record : Records()) {
    if (!(record.FDataID == DataID)) continue;
    FName = record.FFieldName;
    LibName = record.FDLLName;
    return true;
  }
  return false;
}

bool ProbeDataPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate) {
  const AnsiString path = CompletePluginPath(DLLName);
  if (!HLibrary || !CustomDataRegistry) return false;
  auto getDataID = FindPluginExport<TGetDataIDProc>(HLibrary, "GetDataID");
  auto getDataDescription = FindPluginExport<TGetDataDescriptionProc>(HLibrary, "GetDataDescription");
  if (!getDataID || !getDataDescription) return false;
  return RunProbeGuarded(
      [&] {
        TCustomDataRecord record;
        getDataID(&record.FDataID);
        AnsiString fieldName, otherLibrary;
        if (CustomDataRegistry->IsIDPresent(record.FDataID, fieldName, otherLibrary)) {
          ShowProbeError(
              Format("Can not use library %s: another library %s has already supported the field %s.", path,
                     otherLibrary, fieldName));
          return false;
        }
        const char* description = getDataDescription();
        record.FDataDescription = description ? description : "";
        record.FFieldName = record.FDataDescription.substr(0, record.FDataDescription.find("\r\n"));
        record.FHasMenu = HasPluginExport(HLibrary, "ExecuteVerb");
        record.FIsSearch = HasPluginExport(HLibrary, "SetQuery");
        record.FIsMetafile = HasPluginExport(HLibrary, "GetMetafile");
        record.FIsText = HasPluginExport(HLibrary, "GetText");
        record.FIsWindow = HasPluginExport(HLibrary, "CreateCustomControl");
        record.FDLLName = path;
        record.FDLLSize = DLLSize;
        record.FDLLDate = DLLDate;
        CustomDataRegistry->Append(std::move(record));
        return true;
      },
      [] { MessageBox("Custom control - error data access", "", MB_OK); });
}

int32_t CustomDataCount() {
  return CustomDataRegistry ? static_cast<int32_t>(CustomDataRegistry->MaxIndex()) : 0;
}

bool GetCustomDataInfo(int32_t Index, int32_t BufSize, TGUID& DataID, char* DLLName, char* Description,
                       char* FieldName, bool& HasMenu, bool& IsSearch, bool& IsMetafile, bool& IsText,
                       bool& IsWindow) {
  if (!CustomDataRegistry || !CustomDataRegistry->ValidIndex(Index)) return false;
  const TCustomDataRecord record = CustomDataRegistry->GetRecord(Index);
  DataID = record.FDataID;
  HasMenu = record.FHasMenu;
  IsSearch = record.FIsSearch;
  IsMetafile = record.FIsMetafile;
  IsText = record.FIsText;
  IsWindow = record.FIsWindow;
  return CopyQueryTexts(
      BufSize,
      {{DLLName, record.FDLLName}, {Description, record.FDataDescription}, {FieldName, record.FFieldName}});
}
