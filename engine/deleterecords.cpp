// Deleting records: each data file holding a deleted record is rewritten without it, so that the
// physical numbers of the later records close up, and emptied data files leave the numbering.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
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

// Data files read and written a block at a time; data files put in place by one change at most.
constexpr size_t kCopyBlock = size_t{1} << 20;
constexpr size_t kFilesPerChange = 64;

// Appends the byte ranges Kept (ascending, apart) of an open data file to Target: the file is read
// straight through in large blocks from the first range on, skipping only what lies past a block,
// and the kept bytes go out a full block at a time. False on a short read or write.
bool CopyKept(int Handle, const std::vector<std::pair<int64_t, int64_t>>& Kept, TStream& Target,
              std::vector<char>& Buffer) {
  std::vector<char> out;
  out.reserve(Buffer.size());
  const auto flush = [&] {
    const auto size = static_cast<int64_t>(out.size());
    const bool written = Target.Write(out.data(), size) == size;
    out.clear();
    return written;
  };
  const int64_t last = Kept.empty() ? 0 : Kept.back().second;
  int64_t blockStart = 0, blockEnd = 0;
  for (auto [from, to] : Kept) {
    while (from < to) {
      if (from < blockStart || from >= blockEnd) {
        if (from != blockEnd && FileSeek(Handle, from, 0) != from) return false;
        const int64_t size = std::min<int64_t>(last - from, static_cast<int64_t>(Buffer.size()));
        if (FileRead(Handle, Buffer.data(), size) != size) return false;
        blockStart = from;
        blockEnd = from + size;
      }
      const int64_t piece =
          std::min({to, blockEnd, from + static_cast<int64_t>(out.capacity() - out.size())}) - from;
      out.insert(out.end(), Buffer.data() + (from - blockStart), Buffer.data() + (from - blockStart + piece));
      from += piece;
      if (out.size() == out.capacity() && !flush()) return false;
    }
  }
  return out.empty() || flush();
}

// A data file rewritten without its dropped records: its number, the count of the numbers that
// stay deleted once it is in place, and each table's new address array.
struct TRewrittenFile {
  int32_t Number = 0;
  int32_t Done = 0;
  std::array<std::unique_ptr<TLongListar>, MaxTables> Arrays;
};

// Writes data file FileNumber of Table (FileName, addresses Old) anew in Change without the records
// at the 1-based positions Drop (ascending, distinct). Its new address array: every later address
// moved down by the sizes of the dropped records before it. Nil when the file could not be read or
// its new content not written.
std::unique_ptr<TLongListar> RewriteWithout(const AnsiString& FileName, const TLongListar& Old,
                                            const std::vector<int32_t>& Drop, TDataFileChange& Change,
                                            int32_t Table, int32_t FileNumber, std::vector<char>& Buffer) {
  const auto records = static_cast<int32_t>(Old.MaxIndex()) - 1;
  if (records < Drop.back()) return nullptr;
  const auto at = [&Old](int32_t k) { return static_cast<int64_t>(Old.Data(static_cast<uint32_t>(k))); };
  auto fresh = std::make_unique<TLongListar>(0);
  std::vector<std::pair<int64_t, int64_t>> kept;
  int32_t removed = 0, next = 1;
  fresh->Append(&removed, 1);
  for (size_t i = 0; i <= Drop.size(); ++i) {
    const int32_t stop = i < Drop.size() ? Drop[i] : records + 1;
    if (next < stop) kept.emplace_back(at(next), at(stop));
    for (int32_t k = next; k < stop; ++k) {
      const int32_t end = Old.Data(static_cast<uint32_t>(k + 1)) - removed;
      fresh->Append(&end, 1);
    }
    if (i < Drop.size()) removed += static_cast<int32_t>(at(stop + 1) - at(stop));
    next = stop + 1;
  }
  const int handle = FileOpen(FileName, fmOpenRead | fmShareDenyNone);
  if (handle < 0) return nullptr;
  bool ok = false;
  try {
    ok = CopyKept(handle, kept, Change.NewFile(Table, FileNumber), Buffer);
  } catch (const std::exception&) {
    ok = false;
  }
  FileClose(handle);
  return ok ? std::move(fresh) : nullptr;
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
  const int64_t freeSpace = DiskFree(FDir);
  if (freeSpace <= std::llround(1.1 * GetMaxFileSize() + 10000)) return false;
  std::sort(EntryNumbers.List(), EntryNumbers.List() + EntryNumbers.Count());

  TAddressLists& main = *FFileList[0];
  std::vector<char> buffer(kCopyBlock);
  // The document window shows how many of the records are gone; a rewrite cannot stop midway.
  std::unique_ptr<TEngineProcessWindow> progress;
  if (FOwner != nullptr) progress = ShowEngineProcess(FOwner, "", EntryNumbers.Count());
  if (progress) progress->HideCancel();
  // The numbers whose records are gone from the disk: a tail of the sorted list, since the data
  // files are rewritten from the last one down.
  int32_t done = EntryNumbers.Count();
  int32_t c = EntryNumbers.Count() - 1;
  AnsiString failedFile;
  // Several data files go in place as one change, flushed to the disk together, while their new
  // files take at most half the free space; each file's deletions are made whole or not at all.
  std::unique_ptr<TDataFileChange> change;
  std::vector<TRewrittenFile> pending;
  int64_t pendingBytes = 0;
  const auto commit = [&] {
    if (pending.empty()) return true;
    for (const TRewrittenFile& file : pending)
      for (int32_t t = 0; t < MaxTables; ++t)
        if (file.Arrays[static_cast<size_t>(t)]) KeepBackup(DataFileName(t, file.Number));
    const bool committed = change->Commit();
    if (committed) {
      for (const TRewrittenFile& file : pending) {
        for (int32_t t = 0; t < MaxTables; ++t)
          // In place: a reader holding the array sees the new addresses.
          if (file.Arrays[static_cast<size_t>(t)])
            FFileList[t]->AssignAddresses(file.Number, *file.Arrays[static_cast<size_t>(t)]);
        done = file.Done;
      }
      fTestDeleted = true;
      if (progress) progress->SetNTotal(EntryNumbers.Count() - done);
    } else {
      failedFile = DataFileName(0, pending.front().Number);
    }
    change.reset();
    pending.clear();
    pendingBytes = 0;
    return committed;
  };
  for (int32_t n = main.Count() - 1; n >= 0 && failedFile.empty(); --n) {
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

    int64_t bytes = 0;
    for (int32_t t = 0; t < MaxTables; ++t)
      if (FFileList[t] && FFileList[t]->Items(n) != nullptr) bytes += FFileList[t]->FileSize(n);
    if (!pending.empty() && (pending.size() >= kFilesPerChange || pendingBytes + bytes > freeSpace / 2) &&
        !commit())
      break;
    if (!change) change = std::make_unique<TDataFileChange>(*this, n);
    // Every table's file n is written anew without the dropped records; the files of all tables
    // are put in place together, so that the tables stay aligned whatever happens.
    TRewrittenFile file{n, c + 1, {}};
    for (int32_t t = 0; t < MaxTables && failedFile.empty(); ++t) {
      if (!FFileList[t] || FFileList[t]->Items(n) == nullptr) continue;
      const AnsiString name = DataFileName(t, n);
      file.Arrays[static_cast<size_t>(t)] =
          RewriteWithout(name, *FFileList[t]->Items(n), drop, *change, t, n, buffer);
      if (!file.Arrays[static_cast<size_t>(t)]) failedFile = name;
    }
    if (failedFile.empty()) {
      pending.push_back(std::move(file));
      pendingBytes += bytes;
    } else {
      // The files rewritten before this one keep their deletions.
      change->DropNewFiles(n);
      const AnsiString failing = failedFile;
      failedFile.clear();
      if (commit()) failedFile = failing;
    }
  }
  if (failedFile.empty()) commit();
  const bool failed = !failedFile.empty();
  if (failed) {
    const AnsiString text = Format(GetResString(sCannotDeleteData), failedFile);
    StoryAdd(FOwner, text);
    MessageDlg(text, mtError, {mbOK}, 0);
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
