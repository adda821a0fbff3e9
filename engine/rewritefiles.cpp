/*
 * Replaces the listed records in the data files, one file number at a time. Run walks the files
 * alongside the ascending, duplicate-free targets and gives each file's share to RewriteFile,
 * which collects the new parts from ChangeParts before it writes. Parts of unchanged size may be
 * written in place; otherwise the files are copied with the parts exchanged, and the tables of one
 * number are committed together. Addresses and indexes are updated only after that commit. FStop
 * and FCancelled carry a cancel from ChangeParts back to Run.
 */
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
#include "schema/fielddef.h"

namespace {

// The backup of a data file about to be replaced: a hard link to its content, or a copy where the
// file system has no links. The rename that replaces the file leaves the link with the old content.
bool KeepPreviousContent(const AnsiString& FileName) {
  const AnsiString backup = BackupFileName(FileName);
  // A hard link cannot be made under a name that exists, so an earlier backup has to go first.
  if (FileExists(backup) && !DeleteFile(backup)) return false;
  if (::link(OsFileName(FileName).c_str(), OsFileName(backup).c_str()) == 0) return true;
  return MakeBackupFile(FileName);
}

}  // namespace

// With files of 3 and 5 records, targets 2, 4 and 7 split into 2 for the first file and 4 and 7
// for the second. Each file is committed before the next begins, so a failure leaves the earlier
// files changed.
int32_t TRecordRewrite::Run() {
  const TAddressLists* main = FDB.FFileList[0].get();
  if (main == nullptr) return FTargets.empty() ? rwDone : rwFailed;
  // Numbers below 1 name no record.
  size_t cursor = 0;
  while (cursor < FTargets.size() && FTargets[cursor] < 1) ++cursor;
  // The number of records in the files before this one: with a base of 3, target 4 is the first
  // record of the next file.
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
  std::array<std::vector<TChangedPart>, MaxTables> parts;
  // A backup made as a hard link shares its content with the data file, so writing in place would
  // change the backup too. With KeepBackup the files are therefore always copied.
  bool inPlace = !KeepBackup;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FTables[static_cast<size_t>(t)] || !FDB.FFileList[t]) continue;
    std::vector<TChangedPart>& changed = parts[static_cast<size_t>(t)];
    const int32_t result = ChangeParts(n, t, Base, First, Last, changed);
    // A cancel that keeps the earlier records finishes the file; any other stop leaves it as it was.
    if (result == rwFailed || (result == rwCancelled && !KeepBeforeCancel)) return result;
    // One part of another size, say 46 bytes for 44, moves all that follow it, and the marked
    // tables of this number are then all copied.
    for (const TChangedPart& part : changed) inPlace = inPlace && part.New.size() == part.Old.size();
  }

  TDataFileChange change(FDB, n);
  std::array<std::vector<int32_t>, MaxTables> addresses;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FTables[static_cast<size_t>(t)] || !FDB.FFileList[t]) continue;
    const AnsiString name = FDB.DataFileName(t, n);
    // A ".~" file left from an earlier rewrite is no backup of this one.
    const bool prepared = KeepBackup ? KeepPreviousContent(name)
                                     : !FileExists(BackupFileName(name)) || DeleteFile(BackupFileName(name));
    if (!prepared) return rwFailed;
    if (inPlace) {
      for (const TChangedPart& part : parts[static_cast<size_t>(t)])
        change.WriteInPlace(t, part.From, part.New, part.Old);
      continue;
    }
    try {
      if (!CopyWithParts(n, t, parts[static_cast<size_t>(t)], change.NewFile(t),
                         addresses[static_cast<size_t>(t)]))
        return rwFailed;
    } catch (const EStreamError&) {
      return rwFailed;
    }
  }
  if (!change.FinishNewFiles() || !change.Commit()) return rwFailed;
  for (int32_t t = 0; t < MaxTables; ++t) {
    const std::vector<int32_t>& list = addresses[static_cast<size_t>(t)];
    // Tables written in place have no new addresses, since nothing in them moved.
    if (list.empty()) continue;
    for (size_t i = 1; i < list.size(); ++i) FDB.FFileList[t]->PutAddress(n, static_cast<uint32_t>(i), list[i]);
  }
  // After a cancel the targets from FStop on were not changed, so their index entries stay as they
  // are.
  UpdateIndex(First, std::min(Last, FStop));
  return rwDone;
}

// Part j runs from address j to address j + 1, so the list needs one entry more than there are
// records. With addresses 0, 44 and 80, record 2 takes 36 bytes: 4 for the length and 32 of
// content.
int32_t TRecordRewrite::ChangeParts(int32_t n, int32_t t, int32_t Base, size_t First, size_t Last,
                                    std::vector<TChangedPart>& Parts) {
  const TLongListar* list = FDB.FFileList[t]->Items(n);
  const int32_t count = FDB.FileEntryCount(n);
  if (list == nullptr || static_cast<int32_t>(list->MaxIndex()) != count + 1) return rwFailed;
  const int handle = FileOpen(FDB.DataFileName(t, n), fmOpenRead | fmShareDenyNone);
  if (handle < 0) return rwFailed;
  // Closes the file on every way out, including an exception thrown by OnChange.
  struct TClose {
    int H;
    ~TClose() { FileClose(H); }
  } closer{handle};

  TFullEntryContent buffer(FDB.FDBContent.get(), FDB.FAllList, 0, 0);
  TMemoryStream part;
  size_t cursor = First;
  int32_t result = rwDone;
  for (int32_t j = 1; j <= count; ++j) {
    const int32_t P = Base + j;
    const bool isTarget = cursor < Last && cursor < FStop && FTargets[cursor] == P;
    if (isTarget) {
      TChangedPart changed;
      changed.From = list->Data(static_cast<uint32_t>(j));
      const int32_t size = list->Data(static_cast<uint32_t>(j + 1)) - changed.From;
      if (size < 4) return rwFailed;
      changed.Old.resize(static_cast<size_t>(size));
      int32_t length = 0;
      if (FileSeek(handle, changed.From, 0) != changed.From ||
          FileRead(handle, changed.Old.data(), size) != size)
        return rwFailed;
      std::memcpy(&length, changed.Old.data(), 4);
      // The stored length must agree with the addresses; a mismatch stops the rewrite before this
      // file number is written.
      if (length != size - 4) return rwFailed;
      TMyMemoryStream stored;
      stored.IncludePointer(changed.Old.data() + 4, length);
      int32_t used = -1;
      try {
        used = buffer.LoadFromStream(stored, true, true, t);
      } catch (const std::exception&) {
        used = -1;
      }
      // Takes the borrowed bytes away from the stream, as changed.Old owns them and moves on into
      // Parts.
      stored.IncludePointer(nullptr, 0);
      // The load has to use up the whole content, since bytes it left over would be lost when the
      // record is saved again.
      if (used != length || !OnChange(cursor, t, buffer)) return rwFailed;
      part.SetPosition(0);
      part.SetSize(0);
      part.WriteBuffer(&length, 4);
      length = buffer.SaveToStream(part, t);
      if (length < 0) return rwFailed;
      std::memcpy(part.Memory(), &length, 4);
      changed.New.assign(static_cast<const char*>(part.Memory()), static_cast<size_t>(part.Size()));
      Parts.push_back(std::move(changed));
      ++cursor;
    }
    // OnRecord is called before result is tested, so progress goes on after a cancel that keeps
    // the earlier records.
    if (OnRecord && OnRecord(P, isTarget) && result == rwDone) {
      result = rwCancelled;
      FCancelled = true;
      if (!KeepBeforeCancel) return rwCancelled;
      // The cursor is already past a record just changed, so that record is kept: a cancel after
      // the tenth target sets FStop to 10, and targets 0 to 9 are written.
      FStop = cursor;
    }
  }
  return result;
}

bool TRecordRewrite::CopyWithParts(int32_t n, int32_t t, const std::vector<TChangedPart>& Parts,
                                   TStream& Target, std::vector<int32_t>& NewAddresses) const {
  const int handle = FileOpen(FDB.DataFileName(t, n), fmOpenRead | fmShareDenyNone);
  if (handle < 0) return false;
  struct TClose {
    int H;
    ~TClose() { FileClose(H); }
  } closer{handle};
  std::vector<TNewPart> parts;
  parts.reserve(Parts.size());
  for (const TChangedPart& part : Parts) parts.push_back({part.From, part.New});
  // The leading :: picks the free function; without it the member's own name would hide it.
  return ::CopyWithParts(handle, *FDB.FFileList[t]->Items(n), parts, Target, NewAddresses);
}

bool ChangesIndexedValues(const TDBManager& DB, const std::vector<int32_t>& Fields) {
  for (const int32_t f : Fields) {
    // Besides naming no field, a negative position could equal a negative FIDFieldNumber, which
    // stands for no such field, and give a false match.
    if (f < 0) continue;
    const TSingleBase* field = DB.FDBContent->GetItem(f);
    if (f == DB.FIDFieldNumber || (DB.FIM && field != nullptr && (field->TypeFlag & tfIndex) != 0))
      return true;
  }
  return false;
}

// Reads each changed record back into the shared FOneEntry, overwriting what it held, and so must
// run after the commit. A record that cannot be read is passed over.
void TRecordRewrite::UpdateIndex(size_t First, size_t Last) {
  if (!UpdateIndexes || (!FDB.FIM && FDB.FIDFieldNumber < 0)) return;
  for (size_t i = First; i < Last; ++i) {
    const int32_t P = FTargets[i];
    if (!FDB.ReadExternalContent(P, FDB.FOneEntry.get())) continue;
    if (FDB.FIM) FDB.FIM->EditEntry(P, FDB.FOneEntry.get(), false);
    PutKeyOfBuffer(FDB, P, false);
  }
}
