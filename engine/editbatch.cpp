#include "engine/editbatch.h"

#include <algorithm>
#include <set>

#include "engine/datachange.h"
#include "engine/dbmanager.h"
#include "engine/keystore.h"
#include "engine/recordparts.h"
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

int TEditBatch::TakeHandle(int32_t Table, int32_t FileNumber) {
  const auto it = FHandles.find({Table, FileNumber});
  if (it == FHandles.end()) return -1;
  const int handle = it->second;
  FHandles.erase(it);
  return handle;
}

int64_t TEditBatch::FreeSpace(const TDBManager& DB, int32_t FileNumber) {
  if (!FFreeSpace) {
    // Measured through a data file kept open (the same folder).
    const int handle = Handle(DB, 0, FileNumber);
    FFreeSpace = handle >= 0 ? DiskFreeOfHandle(handle) : DiskFree(DB.FDir);
  }
  return *FFreeSpace;
}

uint64_t TEditBatch::HashOf(const TKey& Key) {
  const auto& [table, number, offset] = Key;
  // The bits of the three mixed over the whole word (the finaliser of splitmix64), so that the
  // offsets of one data file, many thousand apart, spread over the table.
  uint64_t h = static_cast<uint64_t>(offset) ^ static_cast<uint64_t>(static_cast<uint32_t>(number)) << 40 ^
               static_cast<uint64_t>(static_cast<uint32_t>(table)) << 60;
  h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
  h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
  return h ^ (h >> 31);
}

size_t TEditBatch::FindSlot(const TKey& Key, uint64_t Hash) const {
  const size_t mask = FSlots.size() - 1;
  const auto upper = static_cast<uint32_t>(Hash >> 32);
  for (size_t i = Hash & mask;; i = (i + 1) & mask) {
    const TSlot& slot = FSlots[i];
    if (slot.Index < 0 || (slot.Hash == upper && FParts[static_cast<size_t>(slot.Index)].Key == Key)) return i;
  }
}

void TEditBatch::Grow() {
  FSlots.assign(std::max<size_t>(4096, FSlots.size() * 2), TSlot{});
  for (size_t p = 0; p < FParts.size(); ++p) {
    const uint64_t hash = HashOf(FParts[p].Key);
    FSlots[FindSlot(FParts[p].Key, hash)] = {static_cast<uint32_t>(hash >> 32), static_cast<int32_t>(p)};
  }
}

TEditBatch::TWrite& TEditBatch::Slot(int32_t Table, int32_t FileNumber, int32_t Record, int64_t Offset,
                                     bool& Added) {
  if ((FParts.size() + 1) * 2 > FSlots.size()) Grow();
  const TKey key{Table, FileNumber, Offset};
  const uint64_t hash = HashOf(key);
  TSlot& slot = FSlots[FindSlot(key, hash)];
  Added = slot.Index < 0;
  if (!Added) return FParts[static_cast<size_t>(slot.Index)].Write;
  slot = {static_cast<uint32_t>(hash >> 32), static_cast<int32_t>(FParts.size())};
  FParts.push_back({key, {}});
  FParts.back().Write.Record = Record;
  return FParts.back().Write;
}

void TEditBatch::DropLast() {
  // The last part added is the last one any lookup passes on its way: its slot can simply be freed.
  FSlots[FindSlot(FParts.back().Key, HashOf(FParts.back().Key))] = TSlot{};
  FParts.pop_back();
}

void TEditBatch::Hold(int32_t FileNumber, int32_t Record, size_t Added) {
  const auto n = static_cast<size_t>(FileNumber), k = static_cast<size_t>(Record);
  if (n >= FHeld.size()) FHeld.resize(n + 1);
  if (k / 64 >= FHeld[n].size()) FHeld[n].resize(k / 64 + 1);
  FHeld[n][k / 64] |= uint64_t{1} << (k % 64);
  FBytes += Added;
}

int64_t TEditBatch::ResizedBytes() const {
  int64_t bytes = 0;
  for (const auto& [number, size] : FResized) bytes += size;
  return bytes;
}

TEditBatch::TTaken TEditBatch::Take() {
  // The parts stay where they are: only pointers to them are put in order by their keys.
  TTaken taken{std::move(FParts), {}};
  taken.Order.reserve(taken.Parts.size());
  for (TPart& part : taken.Parts) taken.Order.emplace_back(part.Key, &part.Write);
  std::sort(taken.Order.begin(), taken.Order.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  FParts.clear();
  FSlots.clear();
  FHeld.clear();
  FResized.clear();
  FBytes = 0;
  return taken;
}

void TDBManager::BeginEditBatch() {
  if (!FEditBatch) FEditBatch = std::make_unique<TEditBatch>();
}

bool TDBManager::EndEditBatch() {
  const bool written = WriteEditBatch();
  FEditBatch.reset();
  return written;
}

bool TDBManager::WaitInEditBatch(int32_t EN, int32_t n, int32_t k, std::array<std::string, MaxTables> Parts,
                                 std::array<std::string, MaxTables>& Stored) {
  // Every old part is read before any new one waits, so that a failed read leaves the batch as it was.
  std::array<TEditBatch::TWrite*, MaxTables> waiting{};
  std::array<bool, MaxTables> added{};
  std::array<int64_t, MaxTables> offsets{};
  bool resized = false;
  int64_t fileBytes = 0;
  size_t addedBytes = 0;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    const auto i = static_cast<size_t>(t);
    const TLongListar& list = *FFileList[t]->Items(n);
    offsets[i] = list.Data(static_cast<uint32_t>(k));
    const int64_t size = list.Data(static_cast<uint32_t>(k) + 1) - offsets[i];
    resized = resized || size != static_cast<int64_t>(Parts[i].size());
    fileBytes += list.Data(list.MaxIndex());
    waiting[i] = &FEditBatch->Slot(t, n, k, offsets[i], added[i]);
    if (!added[i]) continue;  // its old bytes are kept
    addedBytes += Parts[i].size();
    std::string& old = waiting[i]->Old;
    if (static_cast<int64_t>(Stored[i].size()) == size) {
      old = std::move(Stored[i]);
      continue;
    }
    const int handle = FEditBatch->Handle(*this, t, n);
    old.resize(static_cast<size_t>(size));
    if (handle < 0 || FileReadAt(handle, offsets[i], old.data(), size) != size) {
      for (int32_t u = t; u >= 0; --u)
        if (added[static_cast<size_t>(u)]) FEditBatch->DropLast();
      return false;
    }
  }
  for (size_t i = 0; i < MaxTables; ++i) {
    if (waiting[i] == nullptr) continue;
    TEditBatch::TWrite& write = *waiting[i];
    write.New = std::move(Parts[i]);
    std::tie(write.First, write.End) = DifferingBytes(write.New, write.Old);
  }
  FEditBatch->Hold(n, k, addedBytes);
  if (resized) FEditBatch->Resize(n, fileBytes);
  if (FIM) FIM->EditEntry(EN, FOneEntry.get(), true);
  PutKeyOfBuffer(*this, EN, false);
  return FEditBatch->WaitingBytes() <= TEditBatch::MaxWaitingBytes || WriteEditBatch();
}

bool TDBManager::WriteEditBatch() {
  if (!FEditBatch || FEditBatch->Empty()) return true;
  TEditBatch::TTaken taken = FEditBatch->Take();
  const auto& writes = taken.Order;
  // The data files (table, number) that a part of another size changes: each is copied once with
  // every waiting part of it; the parts of the others are written in place.
  std::set<std::pair<int32_t, int32_t>> copied;
  for (const auto& [key, write] : writes)
    if (write->New.size() != write->Old.size()) copied.emplace(std::get<0>(key), std::get<1>(key));
  TDataFileChange change(*this, 0);
  change.SyncWrites();
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> addresses;  // of the copies
  // Copies are flushed to the disk together, this many at a time, so that few stay open.
  constexpr size_t kCopiesFlushedTogether = 16;
  bool ok = true;
  for (size_t i = 0; ok && i < writes.size();) {
    const auto [table, number, offset] = writes[i].first;
    if (copied.count({table, number}) == 0) {
      const TEditBatch::TWrite& write = *writes[i].second;
      change.WriteInPlace(table, number, offset, write.New, write.Old, write.First, write.End);
      ++i;
      continue;
    }
    std::vector<TNewPart> parts;
    for (;
         i < writes.size() && std::get<0>(writes[i].first) == table && std::get<1>(writes[i].first) == number;
         ++i)
      parts.push_back({std::get<2>(writes[i].first), writes[i].second->New});
    const int handle = FEditBatch->Handle(*this, table, number);
    try {
      ok = handle >= 0 &&
           CopyWithParts(handle, *FFileList[table]->Items(number), parts, change.NewFile(table, number),
                         addresses[{table, number}]) &&
           (addresses.size() % kCopiesFlushedTogether != 0 || change.FinishNewFiles());
    } catch (const std::exception&) {
      ok = false;
    }
  }
  if (ok && change.Commit()) {
    for (const auto& [file, list] : addresses) {
      for (size_t i = 1; i < list.size(); ++i)
        FFileList[file.first]->PutAddress(file.second, static_cast<uint32_t>(i), list[i]);
    }
    return true;
  }
  if (FChangeUnfinished) return false;
  // Every data file is as before the batch: the key store and the index follow the files again.
  std::set<std::pair<int32_t, int32_t>> records;  // (file number, record)
  for (const auto& [key, write] : writes) records.emplace(std::get<1>(key), write->Record);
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
