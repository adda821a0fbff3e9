#include "plugins/custdialog.h"

#include "plugins/cachefields.h"
#include "plugins/probing.h"
#include "plugins/querytexts.h"

std::unique_ptr<TCustomWindow> CustomWindowRegistry = std::make_unique<TCustomWindow>();

namespace {

constexpr size_t kParameterBuffer = 1000;

}  // namespace

void WriteRecord(TStream& Stream, const TCustomWindowRecord& Record) {
  WriteCacheText(Stream, Record.FDLLName);
  WriteCacheText(Stream, Record.FDatabaseName);
  WriteCacheText(Stream, Record.FFieldName);
  WriteCacheText(Stream, Record.FReserved);
  Stream.WriteInt32(Record.FDLLSize);
  Stream.WriteDouble(Record.FDLLDate);
  for (int32_t value : {Record.FReserved1, Record.FReserved2, Record.FFieldType, Record.FArraySize})
    Stream.WriteInt32(value);
  Stream.WriteBool(Record.FIsAtomAssigned);
  Stream.WriteBool(Record.FIsRange);
}

void ReadRecord(TStream& Stream, TCustomWindowRecord& Record) {
  Record.FDLLName = ReadCacheText(Stream);
  Record.FDatabaseName = ReadCacheText(Stream);
  Record.FFieldName = ReadCacheText(Stream);
  Record.FReserved = ReadCacheText(Stream);
  Record.FDLLSize = Stream.ReadInt32();
  Record.FDLLDate = Stream.ReadDouble();
  for (int32_t* value : {&Record.FReserved1, &Record.FReserved2, &Record.FFieldType, &Record.FArraySize})
    *value = Stream.ReadInt32();
  Record.FIsAtomAssigned = Stream.ReadBool();
  Record.FIsRange = Stream.ReadBool();
}

bool ProbeWindowPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate) {
  const AnsiString path = CompletePluginPath(DLLName);
  if (!HLibrary || !CustomWindowRegistry) return false;
  auto getDialogParameters = FindPluginExport<TGetDialogParametersProc>(HLibrary, "GetDialogParameters");
  if (!getDialogParameters) return false;
  return RunProbeGuarded(
      [&] {
        TCustomWindowRecord record;
        char databaseName[kParameterBuffer] = {};
        char fieldName[kParameterBuffer] = {};
        char caption[kParameterBuffer] = {};
        ZarnBool isRange = 0, isAtomAssigned = 0;
        if (getDialogParameters(databaseName, fieldName, caption, &record.FFieldType, &record.FArraySize,
                                &isRange, &isAtomAssigned)) {
          record.FDatabaseName = BufferText(databaseName, sizeof databaseName);
          record.FFieldName = BufferText(fieldName, sizeof fieldName);
          record.FReserved = BufferText(caption, sizeof caption);
        }
        record.FIsRange = isRange != 0;
        record.FIsAtomAssigned = isAtomAssigned != 0;
        record.FDLLName = path;
        record.FDLLSize = DLLSize;
        record.FDLLDate = DLLDate;
        CustomWindowRegistry->Append(std::move(record));
        return true;
      },
      [] { ShowProbeError("CustDialog: Error data access"); });
}

int32_t CustomWindowCount() {
  return CustomWindowRegistry ? static_cast<int32_t>(CustomWindowRegistry->MaxIndex()) : 0;
}

bool GetCustomWindowInfo(int32_t Index, int32_t BufSize, char* DLLName, char* DatabaseName, char* FieldName,
                         char* Reserved, int32_t& FieldType, int32_t& ArraySize, int32_t& /*Reserved1*/,
                         int32_t& /*Reserved2*/, bool& IsRange, bool& IsAtomAssigned) {
  if (!CustomWindowRegistry || !CustomWindowRegistry->ValidIndex(Index)) return false;
  const TCustomWindowRecord record = CustomWindowRegistry->GetRecord(Index);
  FieldType = record.FFieldType;
  ArraySize = record.FArraySize;
  IsRange = record.FIsRange;
  IsAtomAssigned = record.FIsAtomAssigned;
  return CopyQueryTexts(BufSize, {{DLLName, record.FDLLName},
                                  {DatabaseName, record.FDatabaseName},
                                  {FieldName, record.FFieldName},
                                  {Reserved, record.FReserved}});
}
