// Writing the shared record buffer over an existing record.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/datachange.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/keystore.h"
#include "engine/recordparts.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"

namespace {

// Every table's part of record k of data file n into Parts; false when a table's addresses do not
// reach the record. Keeps: every part keeps its size.
bool PartsOf(const TDBManager& DB, TRecordParts& Serialised, int32_t n, int32_t k,
             std::array<std::string, MaxTables>& Parts, bool& Keeps) {
  Keeps = true;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!DB.FFileList[t]) continue;
    const TLongListar* list = DB.FFileList[t]->Items(n);
    if (list == nullptr || static_cast<int32_t>(list->MaxIndex()) <= k) return false;
    const auto at = static_cast<uint32_t>(k);
    TMemoryStream& part = Serialised.Part[static_cast<size_t>(t)];
    Keeps = Keeps && part.Size() == list->Data(at + 1) - list->Data(at);
    Parts[static_cast<size_t>(t)].assign(static_cast<const char*>(part.Memory()),
                                         static_cast<size_t>(part.Size()));
  }
  return true;
}

}  // namespace

bool TDBManager::EditEntry(int32_t EN) {
  if (FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  if (EN < 1 || EN > NTotalPhysical()) return true;
  if (!MayWrite() || !FOneEntry) return false;
  int32_t n = -1, k = 0;
  GetSO(EN, n, k);
  if (n < 0 || FFileList[0]->Items(n) == nullptr) return true;
  const int64_t needed = std::llround(1.1 * GetMaxFileSize() + 10000);
  if ((FEditBatch ? FEditBatch->FreeSpace(*this, n) : DiskFree(FDir)) < needed) return false;

  // Every part is serialised, and every data file whose part changes size is copied whole with the
  // new part, before any data file is touched; the change then happens as one (datachange.h). In a
  // batch the parts wait for its end (editbatch.h).
  TRecordParts parts;
  if (!parts.Serialise(*this, EN)) return false;
  if (FEditBatch) {
    std::array<std::string, MaxTables> waiting;
    bool keeps = true;
    if (!PartsOf(*this, parts, n, k, waiting, keeps)) return false;
    // The batch's end copies each data file whose part changes size: the copies need room beside
    // each other, else the waiting edits are written first.
    const int64_t copies = FEditBatch->ResizedBytes();
    if (!keeps && !FEditBatch->Resizes(n) && copies > 0 &&
        FEditBatch->FreeSpace(*this, n) < needed + std::llround(1.1 * static_cast<double>(copies))) {
      if (!WriteEditBatch() || FEditBatch->FreeSpace(*this, n) < needed) return false;
      for (std::string& stored : parts.Stored) stored.clear();  // the files changed since
    }
    return WaitInEditBatch(EN, n, k, std::move(waiting), parts.Stored);
  }
  TDataFileChange change(*this, n);
  std::vector<std::pair<int32_t, int32_t>> moves;  // (table, size change) of the replaced files
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    const TLongListar* list = FFileList[t]->Items(n);
    if (list == nullptr || static_cast<int32_t>(list->MaxIndex()) <= k) return false;
    const auto at = static_cast<uint32_t>(k);
    const int32_t oldSize = list->Data(at + 1) - list->Data(at);
    TMemoryStream& part = parts.Part[static_cast<size_t>(t)];
    const int handle = FileOpen(DataFileName(t, n), fmOpenRead);
    if (handle < 0) return false;
    bool ok = true;
    if (part.Size() == oldSize) {
      std::string old(static_cast<size_t>(oldSize), '\0');
      ok = FileSeek(handle, list->Data(at), 0) == list->Data(at) &&
           FileRead(handle, old.data(), oldSize) == oldSize;
      change.WriteInPlace(
          t, list->Data(at),
          std::string_view(static_cast<const char*>(part.Memory()), static_cast<size_t>(oldSize)), old);
    } else {
      try {
        TStream& copy = change.NewFile(t);
        ok = CopyFileRange(handle, 0, list->Data(at), copy) &&
             copy.Write(part.Memory(), part.Size()) == part.Size() &&
             CopyFileRange(handle, list->Data(at + 1), list->Data(list->MaxIndex()), copy);
      } catch (const std::exception&) {
        ok = false;
      }
      moves.emplace_back(t, static_cast<int32_t>(part.Size()) - oldSize);
    }
    FileClose(handle);
    if (!ok) return false;
  }
  if (!change.Commit()) return false;

  // The later addresses of each replaced file move by the size change.
  for (const auto& [t, delta] : moves) {
    TAddressLists& lists = *FFileList[t];
    const TLongListar& list = *lists.Items(n);
    for (uint32_t i = static_cast<uint32_t>(k) + 1; i <= list.MaxIndex(); ++i)
      lists.PutAddress(n, i, list.Data(i) + delta);
  }
  if (FIM) FIM->EditEntry(EN, FOneEntry.get(), true);
  PutKeyOfBuffer(*this, EN, false);
  return true;
}
