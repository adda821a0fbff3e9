// Deleting records: each data file holding a deleted record is rewritten without it, so that the
// physical numbers of the later records close up, and emptied data files leave the numbering.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/story.h"
#include "engine/datachange.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/keystore.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// Copies bytes [From, To) of an open data file into Target; false on a short read or write.
bool CopyRange(int Handle, int64_t From, int64_t To, TStream& Target, std::vector<char>& Buffer) {
  if (From == To) return true;
  if (FileSeek(Handle, From, 0) != From) return false;
  for (int64_t left = To - From; left > 0;) {
    const int64_t chunk = std::min<int64_t>(left, static_cast<int64_t>(Buffer.size()));
    if (FileRead(Handle, Buffer.data(), chunk) != chunk || Target.Write(Buffer.data(), chunk) != chunk)
      return false;
    left -= chunk;
  }
  return true;
}

// The backup "<file>.~<ext>" of a data file about to be rewritten: a hard link to its old content
// (the rewrite puts a new file in its place), or a copy where links are not possible.
void KeepBackup(const AnsiString& FileName) {
  const AnsiString backup = BackupFileName(FileName);
  DeleteFile(backup);
  if (::link(OsFileName(FileName).c_str(), OsFileName(backup).c_str()) != 0) MakeBackupFile(FileName);
}

// Records of a data file: an address array with at most one item holds none.
bool IsEmptyFile(const TLongListar* List) {
  return List == nullptr || List->MaxIndex() <= 1;
}

// Removes the data files that deleting emptied: each later file moves down one number per gap
// below it, in order, so that the physical order that the index, the key store and the callers'
// record lists were just adjusted to stays true. Data file 0 stays even when empty. The moves of
// every table happen as one change; a numbering with damaged or missing files is left as it is
// (emptied files then keep their numbers, holding no record).
void CloseEmptiedFiles(TDBManager& DB) {
  TAddressLists& main = *DB.FFileList[0];
  const int32_t count = main.Count();
  std::vector<int32_t> kept;  // the numbers of the files that still hold records, ascending
  for (int32_t n = 0; n < count; ++n) {
    for (int32_t t = 0; t < MaxTables; ++t)
      if (DB.FFileList[t] && (DB.FFileList[t]->Count() < count || DB.FFileList[t]->Items(n) == nullptr) &&
          main.Items(n) != nullptr)
        return;
    if (main.Items(n) == nullptr) {
      // A slot emptied earlier: nothing may follow it.
      for (int32_t r = n + 1; r < count; ++r)
        if (main.Items(r) != nullptr) return;
      continue;
    }
    if (!IsEmptyFile(main.Items(n))) kept.push_back(n);
  }
  const auto m = static_cast<int32_t>(kept.size());
  bool moves = false;
  for (int32_t i = 0; i < m; ++i) moves = moves || kept[static_cast<size_t>(i)] != i;

  if (moves) {
    TDataFileChange change(DB, 0);
    std::vector<char> buffer(65536);
    bool ok = true;
    try {
      for (int32_t i = 0; i < m && ok; ++i) {
        const int32_t from = kept[static_cast<size_t>(i)];
        if (from == i) continue;
        for (int32_t t = 0; t < MaxTables && ok; ++t) {
          if (!DB.FFileList[t]) continue;
          const int handle = FileOpen(DB.DataFileName(t, from), fmOpenRead | fmShareDenyNone);
          ok = handle >= 0 &&
               CopyRange(handle, 0, DB.FFileList[t]->FileSize(from), change.NewFile(t, i), buffer);
          if (handle >= 0) FileClose(handle);
          // The moved file's old number is emptied in the same change: a kill never leaves a record
          // under two numbers.
          if (ok && from >= m) change.NewFile(t, from);
        }
      }
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok || !change.Commit()) {
      StoryAdd(DB.FOwner, "The emptied data files of " + DB.FName + " could not be removed.");
      return;
    }
    for (int32_t i = 0; i < m; ++i) {
      const int32_t from = kept[static_cast<size_t>(i)];
      if (from == i) continue;
      for (int32_t t = 0; t < MaxTables; ++t)
        if (DB.FFileList[t]) DB.FFileList[t]->Put(i, DB.FFileList[t]->Take(from));
    }
  }
  // The files past the kept ones hold no record now.
  for (int32_t n = std::max(m, 1); n < count; ++n) {
    for (int32_t t = 0; t < MaxTables; ++t) {
      if (!DB.FFileList[t]) continue;
      const bool moved = std::ranges::count(kept, n) > 0;
      if (moved || DB.FFileList[t]->Items(n) != nullptr) DeleteFile(DB.DataFileName(t, n));
      DB.FFileList[t]->Take(n);
    }
  }
  if (m >= 2)
    for (int32_t t = 0; t < MaxTables; ++t)
      if (DB.FFileList[t]) DB.FFileList[t]->Shrink(m);
}

}  // namespace

bool TDBManager::DeleteEntries(TInt32List& EntryNumbers) {
  if (EntryNumbers.Count() == 0) return true;
  // Nothing deleted must not read as deleted: the caller would drop records that stay on disk.
  if (!MayWrite() || !FFileList[0] || FEditBatch) return false;
  if (DiskFree(FDir) <= std::llround(1.1 * GetMaxFileSize() + 10000)) return false;
  std::sort(EntryNumbers.List(), EntryNumbers.List() + EntryNumbers.Count());

  TAddressLists& main = *FFileList[0];
  std::vector<char> buffer(65536);
  // The document window shows how many of the records are gone; a rewrite cannot stop midway.
  std::unique_ptr<TEngineProcessWindow> progress;
  if (FOwner != nullptr) progress = ShowEngineProcess(FOwner, "", EntryNumbers.Count());
  if (progress) progress->HideCancel();
  // The numbers whose records are gone from the disk: a tail of the sorted list, since the data
  // files are rewritten from the last one down.
  int32_t done = EntryNumbers.Count();
  int32_t c = EntryNumbers.Count() - 1;
  bool failed = false;
  for (int32_t n = main.Count() - 1; n >= 0 && !failed; --n) {
    if (IsEmptyFile(main.Items(n))) continue;
    // The 1-based positions in file n of the numbers that fall in it, ascending.
    std::vector<int32_t> drop;
    while (c >= 0) {
      int32_t f = -1, k = 0;
      GetSO(EntryNumbers.AsLongint(c), f, k);
      if (f < n) break;
      if (f == n) drop.push_back(k);
      --c;
    }
    if (drop.empty()) continue;
    std::reverse(drop.begin(), drop.end());
    drop.erase(std::unique(drop.begin(), drop.end()), drop.end());

    // Every table's file n is written anew without the dropped records; the files of all tables
    // are put in place together, so that the tables stay aligned whatever happens.
    TDataFileChange change(*this, n);
    std::array<std::unique_ptr<TLongListar>, MaxTables> arrays;
    AnsiString failedFile;
    for (int32_t t = 0; t < MaxTables && failedFile.empty(); ++t) {
      if (!FFileList[t] || FFileList[t]->Items(n) == nullptr) continue;
      const TLongListar& old = *FFileList[t]->Items(n);
      const auto records = static_cast<int32_t>(old.MaxIndex()) - 1;
      const AnsiString name = DataFileName(t, n);
      const int handle = FileOpen(name, fmOpenRead | fmShareDenyNone);
      bool ok = handle >= 0 && records >= drop.back();
      auto fresh = std::make_unique<TLongListar>(0);
      try {
        TStream* copy = ok ? &change.NewFile(t) : nullptr;
        // Runs of kept records are copied whole between the dropped ones.
        int32_t removed = 0, next = 1;
        fresh->Append(&removed, 1);
        for (size_t i = 0; ok && i <= drop.size(); ++i) {
          const int32_t stop = i < drop.size() ? drop[i] : records + 1;
          ok = CopyRange(handle, old.Data(static_cast<uint32_t>(next)), old.Data(static_cast<uint32_t>(stop)),
                         *copy, buffer);
          for (int32_t k = next; k < stop; ++k) {
            const int32_t end = old.Data(static_cast<uint32_t>(k + 1)) - removed;
            fresh->Append(&end, 1);
          }
          if (i < drop.size())
            removed += old.Data(static_cast<uint32_t>(stop + 1)) - old.Data(static_cast<uint32_t>(stop));
          next = stop + 1;
        }
      } catch (const std::exception&) {
        ok = false;
      }
      if (handle >= 0) FileClose(handle);
      if (!ok) failedFile = name;
      arrays[static_cast<size_t>(t)] = std::move(fresh);
    }
    if (failedFile.empty()) {
      for (int32_t t = 0; t < MaxTables; ++t)
        if (arrays[static_cast<size_t>(t)]) KeepBackup(DataFileName(t, n));
      if (!change.Commit()) failedFile = DataFileName(0, n);
    }
    if (!failedFile.empty()) {
      const AnsiString text = Format(GetResString(sCannotDeleteData), failedFile);
      StoryAdd(FOwner, text);
      MessageDlg(text, mtError, {mbOK}, 0);
      failed = true;
      break;
    }
    for (int32_t t = 0; t < MaxTables; ++t)
      // In place: a reader holding the array sees the new addresses.
      if (arrays[static_cast<size_t>(t)]) FFileList[t]->AssignAddresses(n, *arrays[static_cast<size_t>(t)]);
    fTestDeleted = true;
    done = c + 1;
    if (progress) progress->SetNTotal(EntryNumbers.Count() - done);
  }

  // The index and the key store drop exactly the records that are gone from the disk.
  TInt32List gone;
  for (int32_t i = done; i < EntryNumbers.Count(); ++i) gone.Add(EntryNumbers.AsLongint(i));
  if (FIM && gone.Count() > 0) {
    FIM->FDeleteList.Assign(gone);
    FIM->SynchronizeDeletedNew();
  }
  if (FIDFieldNumber >= 0) DeleteKeys(*this, gone);
  if (failed) {
    // Record lists elsewhere still hold numbers that now name other records.
    if (done < EntryNumbers.Count() && FCloseParent) FCloseParent();
    return false;
  }
  CloseEmptiedFiles(*this);
  return true;
}
