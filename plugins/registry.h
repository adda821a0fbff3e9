#pragma once
// A registry of the plug-in libraries of one kind: a 1-based list of records, one a library, each
// holding what the library said about itself when it was probed, with the library's full path
// (FDLLName), file size (FDLLSize) and file date (FDLLDate). Records are copied in and out whole;
// a record goes away only when its library changed or the registry is cleared.
//
// Its stream form is one block of the plug-in cache file: a 32-bit record count, then the records,
// each written by the WriteRecord and read by the ReadRecord overload of its record type.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

template <class TRecord>
class TPluginRegistry : public TObject {
 public:
  uint32_t MaxIndex() const { return static_cast<uint32_t>(FRecords.size()); }
  bool ValidIndex(int64_t Index) const { return Index >= 1 && Index <= MaxIndex(); }

  // EListError for an index outside 1 to MaxIndex.
  TRecord GetRecord(int64_t Index) const { return FRecords[Checked(Index)]; }
  void SetRecord(int64_t Index, const TRecord& Value) { FRecords[Checked(Index)] = Value; }
  void Append(TRecord Value) { FRecords.push_back(std::move(Value)); }
  void Clear() { FRecords.clear(); }

  // 0 when no record names the library; -1 when the first record that does has the same date and
  // size; else that record's index, after the record has been deleted (the library changed).
  int32_t DLLExists(const AnsiString& DLLName, TDateTime DLLDate, int32_t DLLSize) {
    for (uint32_t i = 0; i < FRecords.size(); ++i) {
      const TRecord& record = FRecords[i];
      if (!SameFileName(record.FDLLName, DLLName)) continue;
      if (record.FDLLDate == DLLDate && record.FDLLSize == DLLSize) return -1;
      FRecords.erase(FRecords.begin() + i);
      return static_cast<int32_t>(i + 1);
    }
    return 0;
  }

  void SaveToStream(TStream& Stream) const {
    Stream.WriteInt32(static_cast<int32_t>(FRecords.size()));
    for (const TRecord& record : FRecords) WriteRecord(Stream, record);
  }
  // Replaces the records with those of the block; EReadError (and the records kept) when the
  // block is short or malformed.
  void LoadFromStream(TStream& Stream) {
    const int32_t count = Stream.ReadInt32();
    if (count < 0) throw EReadError("Stream read error");
    std::vector<TRecord> records;
    for (int32_t i = 0; i < count; ++i) {
      TRecord record;
      ReadRecord(Stream, record);
      records.push_back(std::move(record));
    }
    FRecords = std::move(records);
  }

 protected:
  const std::vector<TRecord>& Records() const { return FRecords; }

 private:
  size_t Checked(int64_t Index) const {
    if (!ValidIndex(Index)) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return static_cast<size_t>(Index - 1);
  }

  std::vector<TRecord> FRecords;
};
