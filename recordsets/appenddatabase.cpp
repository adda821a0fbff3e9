// Appending one database's raw records to another of the same structure.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/filehelpers.h"
#include "engine/datachange.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "recordsets/catalogue.h"
#include "recordsets/mergedatabases.h"
#include "schema/fielddef.h"

namespace {

bool SameStructure(const TFullDBContent& A, const TFullDBContent& B) {
  if (A.Count() != B.Count()) return false;
  constexpr uint8_t layoutFlags = tfAtomAssigned | tfRange | tfProtected;
  for (int32_t i = 0; i < A.Count(); ++i) {
    const TSingleBase* a = A.GetItem(i);
    const TSingleBase* b = B.GetItem(i);
    if (a == nullptr || b == nullptr) {
      if (a != b) return false;
      continue;
    }
    if ((a->TypeFlag & layoutFlags) != (b->TypeFlag & layoutFlags) || a->ArraySize != b->ArraySize ||
        a->FieldType != b->FieldType || a->FTableIndex != 0 || b->FTableIndex != 0)
      return false;
  }
  return true;
}

[[noreturn]] void CannotWrite(const AnsiString& Name) {
  throw EInOutError(Format("Cannot write the file \"%s\".", Name));
}

// The records of one data file: each length word followed by that many bytes, for as long as at least
// 4 bytes remain; false when the last one is cut short or its length is damaged.
bool CountRecords(int Handle, int64_t Size, int32_t& Records) {
  Records = 0;
  int64_t offset = 0;
  while (Size - offset >= 4) {
    int32_t length = 0;
    if (FileReadAt(Handle, offset, &length, 4) != 4 || length < 0 || Size - offset - 4 < length) return false;
    offset += 4 + int64_t{length};
    ++Records;
  }
  return offset == Size;
}

// The target's side: its last data file extended, then new ones of 20,000 records each. What is
// written is noted in the intent file first as the end the file had before, and after each block of
// records as the end after it, so that a killed process loses no block written whole and leaves none
// in part.
class TTargetAppend {
 public:
  explicit TTargetAppend(TDBManager& DB) : FDB(DB) {
    const int32_t files = CountDataFiles(DB.BaseName());
    FNumber = files == 0 ? 0 : files - 1;
    if (files == 0) {
      Create();
    } else {
      const AnsiString name = FileName();
      FHandle = FileOpen(name, fmOpenReadWrite | fmShareExclusive);
      if (FHandle < 0) CannotWrite(name);
      FEnd = FileSeek(FHandle, 0, 2);
      if (FEnd < 0 || !CountRecords(FHandle, FEnd, FRecords))
        throw EInOutError(Format("The data file \"%s\" is damaged: open the database to repair it.", name));
      if (FRecords >= MaxRecordsPerDataFile) Next();
    }
    if (!BeginChange(FDB, Note())) CannotWrite(IntentFileName(FDB.BaseName()));
    FNoted = true;
  }
  ~TTargetAppend() {
    FileClose(FHandle);
    if (FNoted) EndChange(FDB);
  }
  TTargetAppend(const TTargetAppend&) = delete;
  TTargetAppend& operator=(const TTargetAppend&) = delete;

  // Records that fit the current data file; a full file is followed by a new one first.
  int32_t Room() {
    if (FRecords >= MaxRecordsPerDataFile) {
      Next();
      if (!FDB.FIntentFile->Replace(Note())) CannotWrite(IntentFileName(FDB.BaseName()));
    }
    return MaxRecordsPerDataFile - FRecords;
  }

  // Count whole records one after another (length words and bytes), at most Room() of them. A write
  // cut short is cut back off the file; the note then names the end after it.
  void Add(const char* Records, size_t Bytes, int32_t Count) {
    const auto size = static_cast<int64_t>(Bytes);
    if (FileWrite(FHandle, Records, size) != size) {
      // When the cut fails too, the note makes the next open cut.
      if (FileTruncate(FHandle, FEnd)) FileSeek(FHandle, FEnd, 0);
      CannotWrite(FileName());
    }
    const int64_t before = FEnd;
    FEnd += size;
    FRecords += Count;
    if (!FDB.FIntentFile->Replace(Note())) {
      FEnd = before;
      if (FileTruncate(FHandle, FEnd)) FileSeek(FHandle, FEnd, 0);
      CannotWrite(IntentFileName(FDB.BaseName()));
    }
  }

 private:
  AnsiString FileName() const { return CatalogueDataFile(FDB.BaseName(), FNumber); }
  TIntentNote Note() const {
    TIntentNote note;
    note.Appends.push_back({0, FNumber, FEnd});
    return note;
  }
  void Create() {
    const AnsiString name = FileName();
    FHandle = FileCreate(name);
    if (FHandle < 0) throw EInOutError(Format("Cannot create the file \"%s\".", name));
    FEnd = 0;
    FRecords = 0;
  }
  void Next() {
    FileClose(FHandle);
    FHandle = -1;
    if (++FNumber > MaxDataFileCount)
      throw EInOutError(Format("The database \"%s\" is full.", FDB.FullName()));
    Create();
  }

  TDBManager& FDB;
  int32_t FNumber = 0;
  int FHandle = -1;
  int64_t FEnd = 0;
  int32_t FRecords = 0;
  bool FNoted = false;
};

// Hands every whole record of a source data file to the target: a record cut short ends the file.
void CopyRecords(const AnsiString& Name, TTargetAppend& Target) {
  TRawRecords records(Name);
  const char* run = nullptr;
  size_t bytes = 0;
  int32_t count = 0;
  while (records.NextRun(Target.Room(), run, bytes, count)) Target.Add(run, bytes, count);
}

}  // namespace

bool SameDatabaseStructure(const AnsiString& Target, const AnsiString& Source) {
  const std::unique_ptr<TDBManager> target = OpenDefinition(Target);
  const std::unique_ptr<TDBManager> source = OpenDefinition(Source);
  return SameStructure(*target->FDBContent, *source->FDBContent);
}

void AppendDatabaseParts(const AnsiString& Target, const AnsiString& Source,
                         const TDisplayRecCancelEvent& Progress) {
  const std::unique_ptr<TDBManager> target = OpenDefinition(Target);
  const std::unique_ptr<TDBManager> source = OpenDefinition(Source);
  if (SameFileName(target->FullName(), source->FullName()))
    throw EInOutError(Format("The database \"%s\" cannot be appended to itself.", target->FullName()));
  if (!SameStructure(*target->FDBContent, *source->FDBContent))
    throw EInOutError(Format("Data structure of databases \"%s\" and \"%s\" differs. Cannot merge",
                             target->FullName(), source->FullName()));
  RequireExportAccess(*source);
  RequireWritable(*target);
  const int32_t files = CountDataFiles(source->BaseName());
  TTargetAppend append(*target);
  bool cancelled = false;
  for (int32_t k = 0; k < files && !cancelled; ++k) {
    CopyRecords(CatalogueDataFile(source->BaseName(), k), append);
    if (Progress) Progress(nullptr, files - 1, k + 1, cancelled);
  }
}
