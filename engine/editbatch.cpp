#include "engine/editbatch.h"

#include <algorithm>
#include <set>

#include "engine/datachange.h"
#include "engine/dbmanager.h"
#include "engine/keystore.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"

TEditBatch::~TEditBatch() {
  for (const auto& [file, handle] : FHandles) FileClose(handle);
}

int TEditBatch::Handle(const TDBManager& DB, int32_t Table, int32_t FileNumber) {
  const auto [at, added] = FHandles.try_emplace({Table, FileNumber}, -1);
  if (added || at->second < 0) {
    const AnsiString name = DB.DataFileName(Table, FileNumber);
    at->second = FileOpen(name, fmOpenReadWrite | fmShareDenyNone);
    if (at->second < 0) at->second = FileOpen(name, fmOpenRead | fmShareDenyNone);
  }
  return at->second;
}

void TEditBatch::Forget(int32_t FileNumber) {
  for (auto it = FHandles.begin(); it != FHandles.end();) {
    if (it->first.second == FileNumber) {
      FileClose(it->second);
      it = FHandles.erase(it);
    } else {
      ++it;
    }
  }
}

int64_t TEditBatch::FreeSpace(const TDBManager& DB, int32_t FileNumber) {
  if (!FFreeSpace) {
    // Measured through a data file kept open (the same folder).
    const int handle = Handle(DB, 0, FileNumber);
    FFreeSpace = handle >= 0 ? DiskFreeOfHandle(handle) : DiskFree(DB.FDir);
  }
  return *FFreeSpace;
}

const TEditBatch::TWrite* TEditBatch::Waiting(int32_t Table, int32_t FileNumber, int64_t Offset) const {
  const auto it = FWrites.find({Table, FileNumber, Offset});
  return it != FWrites.end() ? &it->second : nullptr;
}

void TEditBatch::Put(int32_t Table, int32_t FileNumber, int32_t Record, int64_t Offset, std::string New,
                     std::string Old) {
  const auto [at, added] = FWrites.try_emplace({Table, FileNumber, Offset});
  if (added) {
    at->second.Record = Record;
    at->second.Old = std::move(Old);
    FBytes += New.size();
  }
  at->second.New = std::move(New);
  FRecords.insert(RecordKey(FileNumber, Record));
}

std::vector<std::pair<TEditBatch::TKey, TEditBatch::TWrite>> TEditBatch::Take() {
  std::vector<std::pair<TKey, TWrite>> writes;
  writes.reserve(FWrites.size());
  for (auto& [key, write] : FWrites) writes.emplace_back(key, std::move(write));
  std::sort(writes.begin(), writes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  FWrites.clear();
  FRecords.clear();
  FBytes = 0;
  return writes;
}

void TDBManager::BeginEditBatch() {
  if (!FEditBatch) FEditBatch = std::make_unique<TEditBatch>();
}

bool TDBManager::EndEditBatch() {
  const bool written = WriteEditBatch();
  FEditBatch.reset();
  return written;
}

bool TDBManager::WaitInEditBatch(int32_t EN, int32_t n, int32_t k,
                                 const std::array<std::string, MaxTables>& Parts) {
  // Every old part is read before any waits, so that a failed read leaves the batch as it was.
  std::array<std::string, MaxTables> old;
  std::array<int64_t, MaxTables> offsets{};
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    const auto i = static_cast<size_t>(t);
    offsets[i] = FFileList[t]->Items(n)->Data(static_cast<uint32_t>(k));
    if (FEditBatch->Waiting(t, n, offsets[i]) != nullptr) continue;  // its old bytes are kept
    const int handle = FEditBatch->Handle(*this, t, n);
    const auto size = static_cast<int64_t>(Parts[i].size());
    old[i].resize(Parts[i].size());
    if (handle < 0 || FileReadAt(handle, offsets[i], old[i].data(), size) != size) return false;
  }
  for (int32_t t = 0; t < MaxTables; ++t) {
    const auto i = static_cast<size_t>(t);
    if (FFileList[t]) FEditBatch->Put(t, n, k, offsets[i], Parts[i], std::move(old[i]));
  }
  if (FIM) FIM->EditEntry(EN, FOneEntry.get(), true);
  PutKeyOfBuffer(*this, EN, false);
  return FEditBatch->WaitingBytes() <= TEditBatch::MaxWaitingBytes || WriteEditBatch();
}

bool TDBManager::WriteEditBatch() {
  if (!FEditBatch || FEditBatch->Empty()) return true;
  std::vector<std::pair<TEditBatch::TKey, TEditBatch::TWrite>> writes = FEditBatch->Take();
  std::set<std::pair<int32_t, int32_t>> records;  // (file number, record)
  TDataFileChange change(*this, 0);
  change.SyncWrites();
  for (auto& [key, write] : writes) {
    const auto& [table, number, offset] = key;
    records.emplace(number, write.Record);
    change.WriteInPlace(table, number, offset, std::move(write.New), std::move(write.Old));
  }
  if (change.Commit()) return true;
  if (FChangeUnfinished) return false;
  // Every data file is as before the batch: the key store and the index follow the files again.
  for (const auto& [n, k] : records) {
    int32_t EN = k;
    for (int32_t i = 0; i < n; ++i) EN += FileEntryCount(i);
    int32_t mainStart = -1;
    if (!ReadTables(n, k, *FOneEntry, mainStart)) continue;
    if (FIM) FIM->EditEntry(EN, FOneEntry.get(), true);
    PutKeyOfBuffer(*this, EN, false);
  }
  return false;
}
