#include "engine/datachange.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "core/story.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/editbatch.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"

namespace {

// Deletes the address caches and index files of every table; false when one stays. Each is held
// open until the close, so that its name goes at once while its pages are freed with the last
// handle (freeing those of a large index takes a while, which the first change need not wait for).
bool DeleteCaches(TDBManager& DB) {
  for (int32_t t = 0; t < MaxTables; ++t) {
    for (const char* ext : {"adb", "idx"}) {
      const AnsiString name = TableFileName(DB.BaseName(), t, ext);
      if (!FileExists(name)) continue;
      const int held = ::open(OsFileName(name).c_str(), O_RDONLY | O_CLOEXEC);
      if (held >= 0) DB.FDeletedCaches.push_back(held);
      if (!DeleteFile(name)) return false;
    }
  }
  return true;
}

// The note the intent file holds may be replaced or cleared once the files it names are on the disk:
// when they cannot be flushed, it stays for the next open to redo.
bool SettleUnflushed(TDBManager& DB) {
  if (DB.FUnflushed.Flush()) return true;
  if (!DB.FChangeUnfinished) LeaveChangeUnfinished(DB);
  return false;
}

}  // namespace

bool BeginChange(TDBManager& DB, const TIntentNote& Note) {
  DB.FAppendRun.Close();
  if (DB.FEditBatch) DB.FEditBatch->Changing();
  if (!SettleUnflushed(DB)) return false;
  if (!DB.FIntentFile) {
    if (!DeleteCaches(DB)) return false;
    auto intent = std::make_unique<TIntentFile>(IntentFileName(DB.BaseName()));
    if (!intent->Open()) return false;
    DB.FIntentFile = std::move(intent);
  }
  if (DB.FIntentFile->Write(Note)) return true;
  DB.FIntentFile->Clear();
  return false;
}

bool EndChange(TDBManager& DB) {
  DB.FAppendRun.Close();
  return DB.FUnflushed.Flush() && DB.FIntentFile && DB.FIntentFile->Clear();
}

void LeaveChangeUnfinished(TDBManager& DB) {
  DB.FChangeUnfinished = true;
  StoryAdd(DB.FOwner, "A change of the data files of " + DB.FName +
                          " could not be finished; it is finished when the database is opened again.");
  if (DB.FCloseParent) DB.FCloseParent();
}

bool IsUniqueNameFor(const AnsiString& Name, const AnsiString& FileName) {
  const AnsiString head = "." + FileName + ".";
  const AnsiString tail = ".tmp";
  if (FileName.empty() || Name.size() <= head.size() + tail.size() || !Name.starts_with(head) ||
      !Name.ends_with(tail))
    return false;
  const AnsiString random = Name.substr(head.size(), Name.size() - head.size() - tail.size());
  if (random.size() > 16) return false;
  for (const char c : random)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}

TDataFileChange::~TDataFileChange() {
  for (TNewFile& file : FNew) {
    filefaults::Forget(file.Temp);
    file.Stream.reset();
    if (!FKeepNewFiles && !file.Placed) DeleteFile(file.Temp);
  }
}

TStream& TDataFileChange::NewFile(int32_t Table, int32_t FileNumber) {
  return AddNewFile(FDB.DataFileName(Table, FileNumber), Table, FileNumber, false);
}

TStream& TDataFileChange::NewDefinitionFile() {
  return AddNewFile(FDB.BaseName() + "." + DefinitionFileExtension, 0, 0, true);
}

TStream& TDataFileChange::AddNewFile(const AnsiString& Target, int32_t Table, int32_t FileNumber,
                                     bool Definition) {
  TNewFile file;
  file.Table = Table;
  file.FileNumber = FileNumber;
  file.Definition = Definition;
  file.Target = Target;
  file.Temp = CreateTempFile(FDB.FDir, "." + ExtractFileName(file.Target) + ".", ".tmp");
  if (file.Temp.empty()) throw EFCreateError("Cannot create a file beside \"" + file.Target + "\".");
  // Faults that tests aim at the data file also meet its new content.
  filefaults::StandFor(file.Temp, file.Target);
  // The new file before this one is written as a rule: its pages start for the disk now, while this
  // one is written, so that the flush at the commit waits less. A hint only; the flush stays.
  if (!FNew.empty() && FNew.back().Stream)
    ::sync_file_range(FNew.back().Stream->Handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
  FNew.push_back(std::move(file));
  FNew.back().Stream = std::make_unique<TFileStream>(FNew.back().Temp, fmOpenReadWrite);
  return *FNew.back().Stream;
}

void TDataFileChange::DropNewFiles(int32_t FileNumber) {
  std::erase_if(FNew, [FileNumber](TNewFile& file) {
    if (file.Definition || file.FileNumber != FileNumber) return false;
    filefaults::Forget(file.Temp);
    file.Stream.reset();
    DeleteFile(file.Temp);
    return true;
  });
}

std::pair<size_t, size_t> DifferingBytes(std::string_view Bytes, std::string_view OldBytes) {
  size_t first = 0, end = Bytes.size();
  if (end != OldBytes.size()) return {first, end};
  // Compared a block at a time first: the change is mostly a few bytes far into the part.
  constexpr size_t kBlock = 64;
  while (first + kBlock <= end && std::memcmp(&Bytes[first], &OldBytes[first], kBlock) == 0) first += kBlock;
  while (first < end && Bytes[first] == OldBytes[first]) ++first;
  if (first == end) return {end, end};
  while (end >= first + kBlock && std::memcmp(&Bytes[end - kBlock], &OldBytes[end - kBlock], kBlock) == 0)
    end -= kBlock;
  while (end > first && Bytes[end - 1] == OldBytes[end - 1]) --end;
  return {first, end};
}

void TDataFileChange::WriteInPlace(int32_t Table, int32_t FileNumber, int64_t Offset, std::string_view Bytes,
                                   std::string_view OldBytes) {
  const auto [first, end] = DifferingBytes(Bytes, OldBytes);
  WriteInPlace(Table, FileNumber, Offset, Bytes, OldBytes, first, end);
}

void TDataFileChange::WriteInPlace(int32_t Table, int32_t FileNumber, int64_t Offset, std::string_view Bytes,
                                   std::string_view OldBytes, size_t First, size_t End) {
  // Only the bytes that differ are noted and written: the file ends up the same, and the note of an
  // edit that changes a name in a record of a large structure stays small.
  if (First == End && Bytes.size() == OldBytes.size()) return;
  FWrites.push_back({Table, FileNumber, Offset + static_cast<int64_t>(First),
                     std::string(Bytes.substr(First, End - First)), std::string(OldBytes.substr(First, End - First))});
}

bool TDataFileChange::MakeWrite(size_t Index, bool Old) {
  const TWrite& w = FWrites[Index];
  const std::string& bytes = Old ? w.OldBytes : w.Bytes;
  const auto size = static_cast<int64_t>(bytes.size());
  // A batch of edits keeps its data files open.
  TEditBatch* batch = FDB.FEditBatch.get();
  const int handle = batch != nullptr ? batch->Handle(FDB, w.Table, w.FileNumber)
                                      : FileOpen(FDB.DataFileName(w.Table, w.FileNumber), fmOpenReadWrite);
  const bool written = handle >= 0 && FileWriteAt(handle, w.Offset, bytes.data(), size) == size;
  if (batch == nullptr) FileClose(handle);
  return written;
}

void TDataFileChange::TakeWrittenFiles(TUnflushedFiles& Files) {
  // The writes of a batch come in file order: mostly runs of writes to one file.
  std::vector<std::pair<int32_t, int32_t>> files;
  for (const TWrite& w : FWrites)
    if (files.empty() || files.back() != std::pair{w.Table, w.FileNumber})
      files.emplace_back(w.Table, w.FileNumber);
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  TEditBatch* batch = FDB.FEditBatch.get();
  for (const auto& [table, number] : files) {
    const int kept = batch != nullptr ? batch->TakeHandle(table, number) : -1;
    Files.Add(kept >= 0 ? kept : FileOpen(FDB.DataFileName(table, number), fmOpenReadWrite));
  }
}

bool TDataFileChange::Abandon(size_t WritesMade, bool Undoable) {
  bool undone = Undoable;
  for (size_t i = 0; undone && i < WritesMade; ++i) undone = MakeWrite(i, true);
  if (undone && EndChange(FDB)) return false;
  FKeepNewFiles = true;
  LeaveChangeUnfinished(FDB);
  return false;
}

bool TDataFileChange::FinishNewFiles() {
  std::vector<int> handles;
  for (TNewFile& file : FNew)
    if (file.Stream) handles.push_back(file.Stream->Handle());
  // The files reach the disk together rather than one after the other.
  if (!handles.empty() && !FileFlushAll(handles)) return false;
  for (TNewFile& file : FNew) {
    if (!file.Stream) continue;
    file.Size = file.Stream->Size();
    file.Stream.reset();
  }
  return true;
}

bool TDataFileChange::Commit() {
  if (!FinishNewFiles()) return false;
  if (FNew.empty() && FWrites.empty() && FRemovals.empty()) return true;  // every byte stays as it is
  TIntentNote note;
  for (const TNewFile& file : FNew) {
    if (file.Definition)
      note.Definitions.push_back({ExtractFileName(file.Temp), file.Size});
    else
      note.Replacements.push_back({file.Table, file.FileNumber, ExtractFileName(file.Temp), file.Size});
  }
  for (const TWrite& w : FWrites) note.Writes.push_back({w.Table, w.FileNumber, w.Offset, w.Bytes});
  note.Removals = FRemovals;
  if (!BeginChange(FDB, note)) return false;
  if (FSyncWrites && !FDB.FIntentFile->Sync()) return Abandon(0, true);

  // A failed write may have written part of its bytes: it is undone with the others.
  for (size_t i = 0; i < FWrites.size(); ++i)
    if (!MakeWrite(i, false)) return Abandon(i + 1, true);
  // Taken before the new files are put in place, which closes the batch's handles of their numbers.
  TUnflushedFiles written;
  if (FSyncWrites) TakeWrittenFiles(written);
  bool anyPlaced = false;
  for (TNewFile& file : FNew) {
    struct stat st {};
    if (::stat(OsFileName(file.Target).c_str(), &st) == 0)
      ::chmod(OsFileName(file.Temp).c_str(), st.st_mode & 07777);
    if (!ReplaceFileWith(file.Temp, file.Target)) return Abandon(FWrites.size(), !anyPlaced);
    file.Placed = anyPlaced = true;
    // A handle kept open would still reach the replaced file.
    if (FDB.FEditBatch && !file.Definition) FDB.FEditBatch->Forget(file.FileNumber);
  }
  // Past the new files the change can no longer be undone: a removal that fails is finished by
  // the next open.
  for (const TIntentNote::TRemoval& r : FRemovals) {
    if (FDB.FEditBatch) FDB.FEditBatch->Forget(r.FileNumber);
    const AnsiString name = FDB.DataFileName(r.Table, r.FileNumber);
    if (FileExists(name) && !DeleteFile(name)) {
      FKeepNewFiles = true;
      LeaveChangeUnfinished(FDB);
      return false;
    }
    anyPlaced = true;
  }
  if (anyPlaced) {
    // The reads reopen the new files anyway; closing now frees the replaced ones' disk space.
    FDB.FReadHandles.Close();
    // The renames reach the disk with the folder.
    const int folder = ::open(OsFileName(FDB.FDir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }
  // The note stays until the files written in place are on the disk: finishing it again changes
  // nothing.
  if (written.Pending()) {
    FDB.FUnflushed.Take(written);
    return true;
  }
  // A note left behind describes a change that is done: finishing it again changes nothing.
  EndChange(FDB);
  return true;
}
