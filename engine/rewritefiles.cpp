#include "engine/rewritefiles.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/datachange.h"
#include "engine/keystore.h"
#include "engine/recordparts.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"

namespace {

// The backup of a data file about to be replaced: a hard link to its content, or a copy where the
// file system has no links. The rename that replaces the file leaves the link with the old content.
bool KeepPreviousContent(const AnsiString& FileName) {
  const AnsiString backup = BackupFileName(FileName);
  if (FileExists(backup) && !DeleteFile(backup)) return false;
  if (::link(OsFileName(FileName).c_str(), OsFileName(backup).c_str()) == 0) return true;
  return MakeBackupFile(FileName);
}

}  // namespace

int32_t TRecordRewrite::Run() {
  const TAddressLists* main = FDB.FFileList[0].get();
  if (main == nullptr) return FTargets.empty() ? rwDone : rwFailed;
  // Numbers below 1 name no record.
  size_t cursor = 0;
  while (cursor < FTargets.size() && FTargets[cursor] < 1) ++cursor;
  int32_t base = 0;
  for (int32_t n = 0, files = main->Count(); n < files && cursor < FTargets.size() && cursor < FStop; ++n) {
    const int32_t count = main->EntryCount(n);
    if (count == 0) continue;
    if (FTargets[cursor] <= base + count) {
      size_t last = cursor;
      while (last < FTargets.size() && FTargets[last] <= base + count) ++last;
      const int32_t result = RewriteFile(n, base, cursor, last);
      if (result != rwDone) return result;
      cursor = last;
    }
    base += count;
  }
  // Numbers past the last record change nothing.
  return FCancelled ? rwCancelled : rwDone;
}

int32_t TRecordRewrite::RewriteFile(int32_t n, int32_t Base, size_t First, size_t Last) {
  TDataFileChange change(FDB, n);
  std::array<std::vector<int32_t>, MaxTables> addresses;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FTables[static_cast<size_t>(t)] || !FDB.FFileList[t]) continue;
    TStream* target = nullptr;
    try {
      target = &change.NewFile(t);
    } catch (const EFCreateError&) {
      return rwFailed;
    }
    const int32_t result = RewriteTable(n, t, Base, First, Last, *target, addresses[static_cast<size_t>(t)]);
    // A cancel that keeps the earlier records finishes the file; any other stop leaves it as it was.
    if (result == rwFailed || (result == rwCancelled && !KeepBeforeCancel)) return result;
  }
  if (!change.FinishNewFiles()) return rwFailed;
  for (int32_t t = 0; t < MaxTables; ++t) {
    const AnsiString name = FDB.DataFileName(t, n);
    if (addresses[static_cast<size_t>(t)].empty()) continue;
    // A ".~" file left from an earlier rewrite is no backup of this one.
    const bool prepared = KeepBackup ? KeepPreviousContent(name)
                                     : !FileExists(BackupFileName(name)) || DeleteFile(BackupFileName(name));
    if (!prepared) return rwFailed;
  }
  if (!change.Commit()) return rwFailed;
  for (int32_t t = 0; t < MaxTables; ++t) {
    const std::vector<int32_t>& list = addresses[static_cast<size_t>(t)];
    if (list.empty()) continue;
    TLongListar& stored = *FDB.FFileList[t]->Items(n);
    for (size_t i = 0; i < list.size(); ++i) stored.PutData(static_cast<uint32_t>(i + 1), list[i]);
  }
  UpdateIndex(First, std::min(Last, FStop));
  return rwDone;
}

int32_t TRecordRewrite::RewriteTable(int32_t n, int32_t t, int32_t Base, size_t First, size_t Last,
                                     TStream& Target, std::vector<int32_t>& NewAddresses) {
  const TLongListar* list = FDB.FFileList[t]->Items(n);
  const int32_t count = FDB.FileEntryCount(n);
  if (list == nullptr || static_cast<int32_t>(list->MaxIndex()) != count + 1) return rwFailed;
  const int handle = FileOpen(FDB.DataFileName(t, n), fmOpenRead | fmShareDenyNone);
  if (handle < 0) return rwFailed;
  struct TClose {
    int H;
    ~TClose() { FileClose(H); }
  } closer{handle};

  TFullEntryContent buffer(FDB.FDBContent.get(), FDB.FAllList, 0, 0);
  TMemoryStream part;
  NewAddresses.assign(static_cast<size_t>(count) + 1, 0);
  int64_t runStart = list->Data(1);  // the unchanged records not yet copied begin here
  size_t cursor = First;
  int32_t result = rwDone;
  for (int32_t j = 1; j <= count; ++j) {
    const int32_t P = Base + j;
    const int32_t from = list->Data(static_cast<uint32_t>(j)), to = list->Data(static_cast<uint32_t>(j + 1));
    const bool isTarget = cursor < Last && cursor < FStop && FTargets[cursor] == P;
    int64_t written = to - from;
    if (isTarget) {
      if (!CopyFileRange(handle, runStart, from, Target) || FileSeek(handle, from, 0) != from ||
          buffer.LoadFromShareFile(handle, true, true, nullptr, t) != to - from ||
          !OnChange(cursor, t, buffer))
        return rwFailed;
      part.SetPosition(0);
      part.SetSize(0);
      int32_t length = 0;
      part.WriteBuffer(&length, 4);
      length = buffer.SaveToStream(part, t);
      if (length < 0) return rwFailed;
      std::memcpy(part.Memory(), &length, 4);
      if (Target.Write(part.Memory(), part.Size()) != part.Size()) return rwFailed;
      written = part.Size();
      runStart = to;
      ++cursor;
    }
    const int64_t next = NewAddresses[static_cast<size_t>(j - 1)] + written;
    if (next > MaxRecordLength) return rwFailed;
    NewAddresses[static_cast<size_t>(j)] = static_cast<int32_t>(next);
    if (OnRecord && OnRecord(P, isTarget) && result == rwDone) {
      result = rwCancelled;
      FCancelled = true;
      if (!KeepBeforeCancel) return rwCancelled;
      FStop = cursor;
    }
  }
  if (!CopyFileRange(handle, runStart, list->Data(static_cast<uint32_t>(count + 1)), Target)) return rwFailed;
  return result;
}

void TRecordRewrite::UpdateIndex(size_t First, size_t Last) {
  if (!FDB.FIM && FDB.FIDFieldNumber < 0) return;
  for (size_t i = First; i < Last; ++i) {
    const int32_t P = FTargets[i];
    if (!FDB.ReadExternalContent(P, FDB.FOneEntry.get())) continue;
    if (FDB.FIM) FDB.FIM->EditEntry(P, FDB.FOneEntry.get(), false);
    PutKeyOfBuffer(FDB, P, false);
  }
}
