#pragma once
// Search plug-ins: search kinds served by a plug-in library. No probe recognises them; their
// records come only from the plug-in cache file.

#include <memory>

#include "plugins/registry.h"

struct TCustomSearchRecord {
  AnsiString FDLLName;
  AnsiString FFieldName;
  int32_t FFieldType = 0;
  int32_t FArraySize = 0;
  int32_t FAtomAssigned = 0;
  int32_t FRangeFlag = 0;
  TGUID FFieldGUID{};
  int32_t FDLLSize = 0;
  TDateTime FDLLDate = 0;
  bool operator==(const TCustomSearchRecord&) const = default;
};
void WriteRecord(TStream& Stream, const TCustomSearchRecord& Record);
void ReadRecord(TStream& Stream, TCustomSearchRecord& Record);

class TCustomSearch : public TPluginRegistry<TCustomSearchRecord> {};

extern std::unique_ptr<TCustomSearch> CustomSearchRegistry;

int32_t CustomSearchCount();
bool GetCustomSearchInfo(int32_t Index, int32_t BufSize, char* DLLName, char* FieldName, int32_t& FieldType,
                         int32_t& ArraySize, int32_t& AtomAssigned, int32_t& RangeFlag, TGUID& FieldGUID);
