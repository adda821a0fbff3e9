// Appending the shared record buffer as a new record.
#include <algorithm>

#include "engine/dbmanager.h"
#include "engine/keystore.h"
#include "engine/recordparts.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"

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
  return DiskFree(FDir) > MinFreeForAppend;
}

int32_t TDBManager::AppendEntry(bool AtEnd) {
  if (!MayWrite() || !CanAppend() || !FFileList[0] || !FOneEntry) return 0;
  TRecordParts parts;
  if (!parts.Serialise(*this)) return 0;

  int32_t n = -1;
  if (AtEnd) {
    const int32_t last = FFileList[0]->Count() - 1;
    if (last >= 0 && FFileList[0]->Items(last) != nullptr && FileEntryCount(last) < MaxRecordsPerDataFile)
      n = last;
    else if (AddDataFile())
      n = FFileList[0]->Count() - 1;
  } else {
    n = FindDataFileWithRoom();
  }
  if (n < 0) return 0;
  if (n != FFileList[0]->Count() - 1) fTestDeleted = true;

  // Each part goes at the end of its table's file; on any failure every file is cut back.
  std::array<int32_t, MaxTables> ends{};
  int32_t attempted = 0;  // tables up to this one may hold some of the part
  bool ok = true;
  for (int32_t t = 0; t < MaxTables && ok; ++t) {
    if (!FFileList[t]) continue;
    attempted = t + 1;
    const TLongListar* list = FFileList[t]->Items(n);
    if (list == nullptr) {
      ok = false;
      break;
    }
    const auto ti = static_cast<size_t>(t);
    ends[ti] = list->Data(list->MaxIndex());
    const int handle = FileOpen(DataFileName(t, n), fmOpenReadWrite);
    ok = handle >= 0 && WriteAt(handle, ends[ti], parts.Part[ti]);
    if (handle >= 0) FileClose(handle);
  }
  if (!ok) {
    for (int32_t t = 0; t < attempted; ++t) {
      if (!FFileList[t] || FFileList[t]->Items(n) == nullptr) continue;
      const int handle = FileOpen(DataFileName(t, n), fmOpenReadWrite);
      if (handle < 0) continue;
      FileTruncate(handle, ends[static_cast<size_t>(t)]);
      FileClose(handle);
    }
    return 0;
  }

  try {
    for (int32_t t = 0; t < MaxTables; ++t) {
      if (!FFileList[t]) continue;
      TLongListar& list = *FFileList[t]->Items(n);
      const int32_t end =
          ends[static_cast<size_t>(t)] + static_cast<int32_t>(parts.Part[static_cast<size_t>(t)].Size());
      list.Append(&end, 1);
    }
    int32_t result = 0;
    for (int32_t i = 0; i <= n; ++i) result += FileEntryCount(i);
    // A record numbered before later files' records takes its number in the index too.
    if (FIM)
      for (int32_t t = 0; t < MaxTables; ++t)
        if (FFileList[t]) FIM->InsertEntry(result, t, FOneEntry.get());
    PutKeyOfBuffer(*this, result, true);
    return result;
  } catch (const std::exception&) {
    return 0;
  }
}
