// Writing the shared record buffer over an existing record.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/keystore.h"
#include "engine/recordparts.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"

namespace {

// Copies bytes [From, To) of an open data file into Target; false on a short read or write.
bool CopyRange(int Handle, int64_t From, int64_t To, TStream& Target) {
  if (FileSeek(Handle, From, 0) != From) return false;
  std::vector<char> buffer(65536);
  for (int64_t left = To - From; left > 0;) {
    const int64_t chunk = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
    if (FileRead(Handle, buffer.data(), chunk) != chunk || Target.Write(buffer.data(), chunk) != chunk)
      return false;
    left -= chunk;
  }
  return true;
}

// One table's change: a part of the old size written in place, or the whole data file rewritten.
struct TTableEdit {
  int32_t Table = 0;
  int32_t OldSize = 0;
  std::unique_ptr<TAtomicFile> Copy;  // the data file with the new part, not yet in place
  std::string OldBytes;               // the record as it was, for a part written in place
};

}  // namespace

bool TDBManager::EditEntry(int32_t EN) {
  if (FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  if (EN < 1 || EN > NTotalPhysical()) return true;
  if (!MayWrite() || !FOneEntry) return false;
  int32_t n = -1, k = 0;
  GetSO(EN, n, k);
  if (n < 0 || FFileList[0]->Items(n) == nullptr) return true;
  const int64_t needed = std::llround(1.1 * GetMaxFileSize() + 10000);
  if (DiskFree(FDir) < needed) return false;

  // Every part is serialised, and every data file whose part changes size is copied whole with the
  // new part, before any data file is touched.
  TRecordParts parts;
  if (!parts.Serialise(*this)) return false;
  std::vector<TTableEdit> edits;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    const TLongListar* list = FFileList[t]->Items(n);
    if (list == nullptr || static_cast<int32_t>(list->MaxIndex()) <= k) return false;
    TTableEdit edit;
    edit.Table = t;
    const auto at = static_cast<uint32_t>(k);
    edit.OldSize = list->Data(at + 1) - list->Data(at);
    TMemoryStream& part = parts.Part[static_cast<size_t>(t)];
    const int handle = FileOpen(DataFileName(t, n), fmOpenRead);
    if (handle < 0) return false;
    bool ok = true;
    if (part.Size() == edit.OldSize) {
      edit.OldBytes.resize(static_cast<size_t>(edit.OldSize));
      ok = FileSeek(handle, list->Data(at), 0) == list->Data(at) &&
           FileRead(handle, edit.OldBytes.data(), edit.OldSize) == edit.OldSize;
    } else {
      try {
        edit.Copy = std::make_unique<TAtomicFile>(DataFileName(t, n));
        TStream& copy = edit.Copy->Stream();
        ok = CopyRange(handle, 0, list->Data(at), copy) &&
             copy.Write(part.Memory(), part.Size()) == part.Size() &&
             CopyRange(handle, list->Data(at + 1), list->Data(list->MaxIndex()), copy);
      } catch (const std::exception&) {
        ok = false;
      }
    }
    FileClose(handle);
    if (!ok) return false;
    edits.push_back(std::move(edit));
  }

  // Parts of the old size are written in place; when one fails, those written go back as they were.
  const auto writeInPlace = [this, n, k](int32_t t, const void* bytes, int64_t size) {
    const int32_t at = FFileList[t]->Items(n)->Data(static_cast<uint32_t>(k));
    const int handle = FileOpen(DataFileName(t, n), fmOpenReadWrite);
    const bool ok = handle >= 0 && FileSeek(handle, at, 0) == at && FileWrite(handle, bytes, size) == size;
    if (handle >= 0) FileClose(handle);
    return ok;
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    if (edits[i].Copy) continue;
    TMemoryStream& part = parts.Part[static_cast<size_t>(edits[i].Table)];
    if (writeInPlace(edits[i].Table, part.Memory(), part.Size())) continue;
    for (size_t j = 0; j <= i; ++j)
      if (!edits[j].Copy)
        writeInPlace(edits[j].Table, edits[j].OldBytes.data(),
                     static_cast<int64_t>(edits[j].OldBytes.size()));
    return false;
  }

  // The copies replace their data files, each in one step; the later addresses move with them.
  bool result = true;
  for (TTableEdit& edit : edits) {
    if (!edit.Copy) continue;
    try {
      edit.Copy->Commit();
    } catch (const std::exception&) {
      result = false;
      continue;
    }
    TLongListar& list = *FFileList[edit.Table]->Items(n);
    const int32_t delta =
        static_cast<int32_t>(parts.Part[static_cast<size_t>(edit.Table)].Size()) - edit.OldSize;
    for (uint32_t i = static_cast<uint32_t>(k) + 1; i <= list.MaxIndex(); ++i)
      list.PutData(i, list.Data(i) + delta);
  }
  if (result) {
    if (FIM) FIM->EditEntry(EN, FOneEntry.get(), true);
    PutKeyOfBuffer(*this, EN, false);
  }
  return result;
}
