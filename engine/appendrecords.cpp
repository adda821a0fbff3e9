// Appending the shared record buffer as a new record.
#include <algorithm>

#include "engine/dbmanager.h"
#include "engine/keystore.h"
#include "engine/recordparts.h"
#include "platform/rtl/filehandles.h"

namespace {

constexpr int32_t MaxTotalRecords = 2100000000;
// An append needs more free space than this on the database's drive.
constexpr int64_t MinFreeForAppend = 100000;

// Every existing table's file of data file n is smaller than the limit; a file that cannot be
// measured does not count against it.
bool TableFilesSmall(const TDBManager& DB, int32_t n) {
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!DB.FFileList[t]) continue;
    const int64_t size = GetFileSize(DB.DataFileName(t, n));
    if (size >= MaxDataFileSize) return false;
  }
  return true;
}

}  // namespace

bool TDBManager::CanAppend() const {
  if (NTotalPhysical() >= MaxTotalRecords) return false;
  if (!MayWrite() || FIsLoadState) return false;
  if (FFileList[0] && FFileList[0]->Count() == MaxDataFileCount) {
    bool room = false;
    for (int32_t n = 0; n < MaxDataFileCount && !room; ++n)
      room = FileEntryCount(n) < MaxRecordsPerDataFile && TableFilesSmall(*this, n);
    if (!room) return false;
  }
  return FFreeSpace.Above(FDir, MinFreeForAppend);
}

int32_t TDBManager::AppendEntry(bool AtEnd) {
  if (!MayWrite() || !CanAppend() || !FFileList[0] || !FOneEntry) return 0;
  TRecordParts parts;
  if (!parts.Serialise(*this)) return 0;
  return AppendRecordParts(*this, AtEnd, parts);
}

int32_t AppendRecordParts(TDBManager& DB, bool AtEnd, TRecordParts& Parts) {
  if (!DB.CanAppend() || !DB.FFileList[0] || !DB.FOneEntry) return 0;  // CanAppend asks MayWrite

  int32_t n = -1;
  if (AtEnd) {
    const int32_t last = DB.FFileList[0]->Count() - 1;
    if (last >= 0 && DB.FFileList[0]->Items(last) != nullptr &&
        DB.FileEntryCount(last) < MaxRecordsPerDataFile)
      n = last;
    else if (DB.AddDataFile())
      n = DB.FFileList[0]->Count() - 1;
  } else {
    n = DB.FindDataFileWithRoom();
  }
  if (n < 0) return 0;
  if (n != DB.FFileList[0]->Count() - 1) DB.fTestDeleted = true;

  // A kill during the append leaves the next open to cut the files back to these ends, as a failure
  // here does at once (appendrun.h).
  TAppendRun::TEnds ends{};
  int64_t bytes = 0;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!DB.FFileList[t]) continue;
    const TLongListar* list = DB.FFileList[t]->Items(n);
    if (list == nullptr) return 0;
    ends[static_cast<size_t>(t)] = list->Data(list->MaxIndex());
    bytes += Parts.Part[static_cast<size_t>(t)].Size();
  }
  if (!DB.FAppendRun.Append(DB, n, ends, Parts)) return 0;
  DB.FFreeSpace.Spend(bytes);

  try {
    for (int32_t t = 0; t < MaxTables; ++t) {
      if (!DB.FFileList[t]) continue;
      const auto end =
          static_cast<int32_t>(ends[static_cast<size_t>(t)] + Parts.Part[static_cast<size_t>(t)].Size());
      DB.FFileList[t]->AppendAddress(n, end);
    }
    // The records of files 0 to n: all of them when n is the last file, as it is for most appends.
    int32_t result = 0;
    if (n == DB.FFileList[0]->Count() - 1)
      result = DB.NTotalPhysical();
    else
      for (int32_t i = 0; i <= n; ++i) result += DB.FileEntryCount(i);
    // A record numbered before later files' records takes its number in the index too.
    if (DB.FIM)
      for (int32_t t = 0; t < MaxTables; ++t)
        if (DB.FFileList[t]) DB.FIM->InsertEntry(result, t, DB.FOneEntry.get());
    PutKeyOfBuffer(DB, result, true);
    return result;
  } catch (const std::exception&) {
    return 0;
  }
}
