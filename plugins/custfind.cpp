#include "plugins/custfind.h"

#include "plugins/cachefields.h"
#include "plugins/querytexts.h"

std::unique_ptr<TCustomSearch> CustomSearchRegistry = std::make_unique<TCustomSearch>();

void WriteRecord(TStream& Stream, const TCustomSearchRecord& Record) {
  WriteCacheText(Stream, Record.FDLLName);
  WriteCacheText(Stream, Record.FFieldName);
  Stream.WriteInt32(Record.FDLLSize);
  Stream.WriteDouble(Record.FDLLDate);
  for (int32_t value : {Record.FFieldType, Record.FArraySize, Record.FRangeFlag, Record.FAtomAssigned})
    Stream.WriteInt32(value);
  WriteCacheGUID(Stream, Record.FFieldGUID);
}

void ReadRecord(TStream& Stream, TCustomSearchRecord& Record) {
  Record.FDLLName = ReadCacheText(Stream);
  Record.FFieldName = ReadCacheText(Stream);
  Record.FDLLSize = Stream.ReadInt32();
  Record.FDLLDate = Stream.ReadDouble();
  for (int32_t* value : {&Record.FFieldType, &Record.FArraySize, &Record.FRangeFlag, &Record.FAtomAssigned})
    *value = Stream.ReadInt32();
  Record.FFieldGUID = ReadCacheGUID(Stream);
}

int32_t CustomSearchCount() {
  return CustomSearchRegistry ? static_cast<int32_t>(CustomSearchRegistry->MaxIndex()) : 0;
}

bool GetCustomSearchInfo(int32_t Index, int32_t BufSize, char* DLLName, char* FieldName, int32_t& FieldType,
                         int32_t& ArraySize, int32_t& AtomAssigned, int32_t& RangeFlag, TGUID& FieldGUID) {
  if (!CustomSearchRegistry || !CustomSearchRegistry->ValidIndex(Index)) return false;
  const TCustomSearchRecord record = CustomSearchRegistry->GetRecord(Index);
  FieldType = record.FFieldType;
  ArraySize = record.FArraySize;
  AtomAssigned = record.FAtomAssigned;
  RangeFlag = record.FRangeFlag;
  FieldGUID = record.FFieldGUID;
  return CopyQueryTexts(BufSize, {{DLLName, record.FDLLName}, {FieldName, record.FFieldName}});
}
