// Rewriting every data file of a database in a new field layout: each value moves to the field at
// its position in the new list, converted to that field's type, and new fields take their defaults
// or the values supplied with them (fieldrewrite.h). The new files of every number and table (and,
// for added fields, the new definition) are put in place as one change, so a failure or a kill
// leaves the old layout whole.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "core/filehelpers.h"
#include "core/story.h"
#include "engine/datachange.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/fieldrewrite.h"
#include "formats/inchiintf.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// The most data files that threads rewrite at once.
constexpr size_t MaxFilesAhead = 8;

size_t FilesAtOnce(bool Threads, size_t Files) {
  if (!Threads || Files < 2) return 1;
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, MaxFilesAhead);
}

// Writes Bytes to Target; the bytes written, fewer than Bytes holds when a write fails.
size_t WriteWhole(TStream& Target, const std::vector<uint8_t>& Bytes) {
  constexpr size_t kPiece = size_t{1} << 24;
  size_t done = 0;
  while (done < Bytes.size()) {
    const size_t piece = std::min(Bytes.size() - done, kPiece);
    const int64_t got = Target.Write(Bytes.data() + done, static_cast<int64_t>(piece));
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// The position (from 0) of the record whose part, in parts laid end to end length first, holds
// byte Offset.
int32_t RecordAt(const std::vector<uint8_t>& Parts, size_t Offset) {
  int32_t record = 0;
  for (size_t at = 0; at + 4 <= Parts.size(); ++record) {
    int32_t n = 0;
    std::memcpy(&n, Parts.data() + at, 4);
    at += static_cast<size_t>(n) + 4;
    if (at > Offset) break;
  }
  return record;
}

// The whole of the open file into Bytes; false when it cannot be read.
bool ReadWholeHandle(int Handle, std::vector<uint8_t>& Bytes) {
  const int64_t size = FileSeek(Handle, 0, 2);
  if (size < 0) return false;
  Bytes.resize(static_cast<size_t>(size));
  for (int64_t done = 0; done < size;) {
    const int64_t got = FileReadAt(Handle, done, Bytes.data() + done, size - done);
    if (got <= 0) return false;
    done += got;
  }
  return true;
}

}  // namespace

bool TDBManager::RestructureData(TFullDBContent& OldList, TFullDBContent& NewList, bool IsOldConvert,
                                 bool IsNewAdded, bool isIndex) {
  bool definitionWritten = false;
  return Restructure(OldList, NewList, IsOldConvert, IsNewAdded, isIndex, nullptr, definitionWritten);
}

bool TDBManager::Restructure(TFullDBContent& OldList, TFullDBContent& NewList, bool IsOldConvert,
                             bool IsNewAdded, bool isIndex, TMemoryStream* Definition, bool& DefinitionPlaced,
                             TRewrittenAddresses* Addresses) {
  DefinitionPlaced = false;
  if (Addresses != nullptr) *Addresses = TRewrittenAddresses();
  if (FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  if (!FFileList[0] || FIsReadOnly || FChangeUnfinished) return false;
  FConversionErrors.clear();
  // The index describes the new fields only once they are the database's: a refused or failed
  // rewrite keeps the old ones.
  const auto done = [&] {
    if (isIndex && FIM) FIM->EmptyIndexFields(&NewList);
    return true;
  };
  if ((!IsOldConvert && !IsNewAdded) || NTotalPhysical() < 1) return done();
  // Every new file is written before any old one goes.
  for (;;) {
    const int64_t free = DiskFreeForPath(FDir);
    if (free < 0 || static_cast<double>(GetTotalDataSize()) * 1.1 + 1024 < static_cast<double>(free)) break;
    if (MessageDlg(GetResString(sLowDiskSpace), mtError, mbOKCancel, 0) != mrOk) return false;
  }
  std::array<bool, MaxTables> used{};
  for (int32_t q = 0; q < NewList.Count(); ++q)
    if (TSingleBase* field = NewList.GetItem(q)) {
      if (field->FTableIndex < 0 || field->FTableIndex >= MaxTables) field->FTableIndex = 0;
      used[static_cast<size_t>(field->FTableIndex)] = true;
    }

  std::array<bool, MaxTables> present{};
  for (int32_t t = 0; t < MaxTables; ++t) present[static_cast<size_t>(t)] = FFileList[t] != nullptr;
  // The data files with records, in number order, and the number of each one's first record.
  std::vector<TFileRewrite> files;
  std::vector<int32_t> numbers;
  // Whether the rewritten files' lists are all a scan would give (TRewrittenAddresses).
  bool wholeLists = Addresses != nullptr;
  for (int32_t n = 0, k = 1; n < FFileList[0]->Count(); ++n)
    if (const int32_t records = FileEntryCount(n); records > 0) {
      files.emplace_back();
      files.back().Records = records;
      files.back().FirstRecord = k;
      numbers.push_back(n);
      k += records;
    }

  const bool disabled = EngineHasMainWindow();
  if (disabled) EnableEngineMainWindow(false);
  bool failed = false;
  // Files are read and written here, in number order, one after the other; threads, where they
  // rewrite, only turn the old bytes into the new ones.
  // Structures without keys get them on writing: the library loads here, not in the threads.
  const size_t atOnce =
      FilesAtOnce(RewritesRecordsAlone(OldList, NewList) && LoadInChILibrary(), files.size());
  std::vector<std::unique_ptr<TFieldRewriter>> rewriters;
  std::vector<std::future<void>> running(files.size());
  try {
    for (size_t r = 0; r < atOnce; ++r)
      rewriters.push_back(std::make_unique<TFieldRewriter>(OldList, NewList, FAllList, used, present));
    TDataFileChange change(*this, 0);
    const auto start = [&](size_t f) {
      TFileRewrite& file = files[f];
      for (int32_t t = 0; t < MaxTables; ++t) {
        if (!FFileList[t] || !FileExists(DataFileName(t, numbers[f]))) continue;
        const int handle = FileOpen(DataFileName(t, numbers[f]), fmOpenRead | fmShareDenyNone);
        if (handle < 0) continue;
        const bool read = ReadWholeHandle(handle, file.Old[static_cast<size_t>(t)]);
        FileClose(handle);
        // A file that cannot be read fails at its first record, as a read of that record would.
        if (!read) file.Old[static_cast<size_t>(t)].assign(1, 0);
        file.HasOld[static_cast<size_t>(t)] = true;
      }
      if (!file.HasOld[0]) throw EInOutError("Cannot open " + DataFileName(0, numbers[f]));
      TFieldRewriter& rewriter = *rewriters[f % atOnce];
      if (atOnce == 1)
        rewriter.Rewrite(file, [] { EngineProcessMessages(); });
      else
        running[f] = std::async(std::launch::async, [&rewriter, &file] { rewriter.Rewrite(file); });
    };
    size_t started = 0;
    for (size_t f = 0; f < files.size() && !failed; ++f) {
      for (; started < files.size() && started < f + atOnce; ++started) start(started);
      if (running[f].valid()) {
        while (running[f].wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
          EngineProcessMessages();
        running[f].get();
      }
      TFileRewrite& file = files[f];
      std::array<TStream*, MaxTables> targets{};
      for (int32_t t = 0; t < MaxTables; ++t)
        if (used[static_cast<size_t>(t)]) targets[static_cast<size_t>(t)] = &change.NewFile(t, numbers[f]);
      // A failed write ends the rewrite at the record it was writing, as far as its errors go.
      int32_t last = file.FirstRecord + file.Records - 1;
      for (int32_t t = 0; t < MaxTables && !failed; ++t)
        if (TStream* target = targets[static_cast<size_t>(t)]) {
          const std::vector<uint8_t>& parts = file.New[static_cast<size_t>(t)];
          const size_t written = WriteWhole(*target, parts);
          if (written < parts.size()) {
            failed = true;
            last = file.FirstRecord + RecordAt(parts, written);
          }
        }
      for (const auto& [k, q] : file.Errors)
        if (k <= last)
          FConversionErrors.push_back(
              Format(GetResString(sConversionError), k, NewList.GetItem(q)->FieldName));
      failed = failed || file.Failed || !change.FinishNewFiles();
      wholeLists = wholeLists && numbers[f] == static_cast<int32_t>(f);
      for (int32_t t = 0; t < MaxTables && wholeLists; ++t)
        if (targets[static_cast<size_t>(t)] != nullptr) {
          wholeLists = file.New[static_cast<size_t>(t)].size() <= INT32_MAX;
          Addresses->Lists[static_cast<size_t>(t)].push_back(std::move(file.Ends[static_cast<size_t>(t)]));
        }
      file = TFileRewrite();
    }
    for (std::future<void>& work : running)
      if (work.valid()) work.wait();
    if (!failed && Definition != nullptr) {
      TStream& stream = change.NewDefinitionFile();
      Definition->SetPosition(0);
      stream.CopyFrom(*Definition, Definition->Size());
    }
    failed = failed || !change.Commit();
    DefinitionPlaced = !failed && Definition != nullptr;
    for (int32_t t = 0; t < MaxTables && wholeLists && !failed; ++t)
      wholeLists = used[static_cast<size_t>(t)] == present[static_cast<size_t>(t)] &&
                   (!present[static_cast<size_t>(t)] ||
                    !FileExists(DataFileName(t, static_cast<int32_t>(files.size()))));
    if (wholeLists && !failed) Addresses->Whole = true;
  } catch (const std::exception&) {
    failed = true;
  }
  // No thread outlives the files it rewrites.
  for (std::future<void>& work : running)
    if (work.valid()) work.wait();
  if (disabled) EnableEngineMainWindow(true);
  for (const AnsiString& error : FConversionErrors) StoryAdd(FOwner, error);
  if (failed) {
    // Nothing of the old layout was replaced: the old data files are all in place.
    const AnsiString text = GetResString(sConversionRestored);
    StoryAdd(FOwner, text);
    MessageDlg(text, mtError, {mbOK}, 0);
    return false;
  }
  return done();
}
