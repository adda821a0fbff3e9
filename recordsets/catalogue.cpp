/*
 * Supplies the groundwork for batch work on databases: walking data files, checking what an
 * operation needs, turning values into text and writing output files. Records can be read in two
 * ways: ScanDataFile decodes each one into a TFullEntryContent, while TRawRecords hands out the
 * stored bytes from a sliding buffer. The Require functions throw instead of returning a result,
 * so they belong before the first change. TOutputFile collects writes in memory, passes them on to
 * a TAtomicFile and replaces the target only in Commit.
 */
#include "recordsets/catalogue.h"

#include <cstring>

#include "core/filehelpers.h"
#include "core/readfast.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/opendatabases.h"
#include "engine/recovery.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"

AnsiString CatalogueDataFile(const AnsiString& Base, int32_t n) {
  return TableFileName(Base, 0, DataFileExtension(n));
}

// Stops at the first number without a file: with files 0, 1 and 3 the result is 2.
// MaxDataFileCount is itself a number tried, so the largest result is one more than that.
int32_t CountDataFiles(const AnsiString& Base) {
  int32_t files = 0;
  while (files <= MaxDataFileCount && FileExists(CatalogueDataFile(Base, files))) ++files;
  return files;
}

TScanEnd ScanDataFile(const AnsiString& Name, TFullEntryContent& Content, TReadFast& Reader,
                      const std::function<bool(int32_t Bytes)>& OnRecord, bool IsOpen) {
  const int handle = FileOpen(Name, fmOpenRead | fmShareDenyNone);
  if (handle < 0) return TScanEnd::Damaged;
  const int64_t size = FileSeek(handle, 0, 2);
  FileSeek(handle, 0, 0);
  Reader.SetCP(1);
  Reader.SetNT(0);
  TScanEnd end = TScanEnd::Whole;
  for (int64_t offset = 0; offset < size;) {
    const int32_t bytes = Content.LoadFromShareFile(handle, IsOpen, IsOpen, &Reader, 0);
    if (bytes < 0) {
      end = TScanEnd::Damaged;
      break;
    }
    // The end of the file is recognised by adding up what each record took, so the byte count
    // returned has to include the length word.
    offset += bytes;
    if (!OnRecord(bytes)) {
      end = TScanEnd::Stopped;
      break;
    }
  }
  FileClose(handle);
  return end;
}

namespace {

constexpr size_t kRawBlock = size_t{4} << 20;

[[noreturn]] void CannotRead(const AnsiString& Name) {
  throw EInOutError(Format("Cannot read the file \"%s\".", Name));
}

}  // namespace

TRawRecords::TRawRecords(const AnsiString& Name) : FName(Name) {
  FHandle = FileOpen(Name, fmOpenRead | fmShareDenyNone);
  FSize = FHandle < 0 ? -1 : FileSeek(FHandle, 0, 2);
  if (FSize < 0) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    FileClose(FHandle);
    CannotRead(Name);
  }
  FCapacity = static_cast<size_t>(std::min<int64_t>(FSize, kRawBlock));
  FBuffer.reset(new char[FCapacity]);
}

TRawRecords::~TRawRecords() {
  FileClose(FHandle);
}

// Makes at least Bytes unread bytes available in one piece from FAt on; false only when the file
// ends first. The unread part lies between FAt and FHeld, and FRead is the file offset just behind
// it. Moving that part to the front, or into a larger buffer, invalidates the pointers handed out
// before.
bool TRawRecords::Fill(size_t Bytes) {
  if (FHeld - FAt >= Bytes) return true;
  if (Bytes > FCapacity) {
    std::unique_ptr<char[]> larger(new char[Bytes]);
    std::memcpy(larger.get(), FBuffer.get() + FAt, FHeld - FAt);
    FBuffer = std::move(larger);
    FCapacity = Bytes;
  } else {
    std::memmove(FBuffer.get(), FBuffer.get() + FAt, FHeld - FAt);
  }
  FHeld -= FAt;
  FAt = 0;
  while (FHeld < Bytes && FRead < FSize) {
    const auto want = static_cast<int64_t>(std::min<uint64_t>(FCapacity - FHeld, FSize - FRead));
    const int64_t got = FileReadAt(FHandle, FRead, FBuffer.get() + FHeld, want);
    if (got <= 0) CannotRead(FName);
    FHeld += static_cast<size_t>(got);
    FRead += got;
  }
  return FHeld >= Bytes;
}

bool TRawRecords::Next(const char*& Record, size_t& Bytes) {
  if (!Fill(4)) {
    // One to three bytes left over are a length word cut short; none left is the regular end.
    FCut = FHeld != FAt;
    return false;
  }
  int32_t length = 0;
  std::memcpy(&length, FBuffer.get() + FAt, 4);
  // The file offset of this record: with FRead at 1000 and 300 bytes unread it is 700. The length
  // is checked against the file size from there before Fill() is asked for that many bytes, so a
  // damaged length cannot enlarge the buffer.
  const int64_t offset = FRead - static_cast<int64_t>(FHeld - FAt);
  if (length < 0 || length > MaxRecordLength || FSize - offset - 4 < length) {
    FCut = true;
    return false;
  }
  Bytes = 4 + static_cast<size_t>(length);
  // The check above has shown that the file holds these bytes, so the result is not needed. Record
  // is set only afterwards because Fill() may move the data.
  Fill(Bytes);
  Record = FBuffer.get() + FAt;
  FAt += Bytes;
  return true;
}

// Only the call to Next() may refill the buffer; the loop stays within the bytes already held, so
// Records keeps pointing at one unbroken block. With records of 104 and 54 bytes held and a third
// held in part, Count is 2 and Bytes 158, and the third starts the next run.
bool TRawRecords::NextRun(int32_t MaxRecords, const char*& Records, size_t& Bytes, int32_t& Count) {
  if (!Next(Records, Bytes)) return false;
  Count = 1;
  // A damaged length is left for the next call to find.
  while (Count < MaxRecords && FHeld - FAt >= 4) {
    int32_t length = 0;
    std::memcpy(&length, FBuffer.get() + FAt, 4);
    if (length < 0 || FHeld - FAt - 4 < static_cast<size_t>(length)) break;
    FAt += 4 + static_cast<size_t>(length);
    Bytes += 4 + static_cast<size_t>(length);
    ++Count;
  }
  return true;
}

std::unique_ptr<TDBManager> OpenDefinition(const AnsiString& Path) {
  return std::make_unique<TDBManager>(nullptr, nullptr, RemoveFileExt(Path), nullptr, "", false, true);
}

void RequireFields(const TDBManager& DB, std::initializer_list<const char*> Names) {
  AnsiString missing;
  for (const char* name : Names)
    if (DB.FOneEntry->ContentFromName(name) == nullptr)
      missing += (missing.empty() ? "" : ", ") + AnsiString(name);
  if (!missing.empty())
    throw EInOutError(Format("The database \"%s\" has no field %s.", DB.FullName(), missing));
}

void RequireExportAccess(TDBManager& DB) {
  if (!DB.ExportAccess())
    throw EInOutError(Format("The records of the database \"%s\" may not be exported.", DB.FullName()));
}

void RequireWritable(TDBManager& DB) {
  if (DatabaseOpenInFull(DB.FullName()))
    throw EInOutError(Format("The database \"%s\" is open; close it first.", DB.FullName()));
  // The lock is kept until the engine is freed: no other program writes the database meanwhile.
  if (DB.LockForWriting() != TFileLock::TResult::Taken)
    throw EInOutError(Format("The database \"%s\" is in use by another program; close it there first.",
                             DB.FullName()));
  if (!DB.EditAccess()) throw EInOutError(Format("The database \"%s\" may not be changed.", DB.FullName()));
  // Comes last, so that recovery runs only with the lock held and the edit right given.
  RecoverInterruptedChange(DB);
}

AnsiString TextLineValue(TSingleEntry* Value) {
  if (Value->FFieldType == ftv::ANSIString && !Value->IsArrayValue()) return Value->FS[0];
  return Value->AsString();
}

int32_t TextLineRows(const TSingleEntry* Value) {
  return Value->FStrings ? Value->FNRow : 1;
}

AnsiString TextLineRow(const TSingleEntry* Value, int32_t Row) {
  if (!Value->FStrings) return Row == 0 ? Value->FS[0] : AnsiString();
  // Cells lie row after row, a range taking two strings per cell: with an array size of 3 and
  // ranges, a row has 6 strings and row 2 starts at index 12.
  const int32_t perRow = std::max(1, int32_t{Value->FArraySize}) * (Value->FIsRange ? 2 : 1);
  const int32_t index = Row * perRow;
  return Row >= 0 && Row < Value->FNRow && index < Value->FStrings->Count() ? Value->FStrings->Strings(index)
                                                                            : AnsiString();
}

namespace {

constexpr size_t kOutputBuffer = size_t{1} << 20;

}  // namespace

TOutputFile::TOutputFile(const AnsiString& FileName) : FName(FileName) {
  try {
    FFile = std::make_unique<TAtomicFile>(FileName);
    // Asked for inside the try, so that a failure here is also reported under the target's name.
    FFile->Stream();
  } catch (const Exception&) {
    throw EInOutError(Format("Cannot create the file \"%s\".", FileName));
  }
}

TOutputFile::~TOutputFile() = default;

void TOutputFile::Fail() const {
  throw EInOutError(Format("Cannot write the file \"%s\".", FName));
}

void TOutputFile::Write(const void* Data, size_t Count) {
  FBuffer.append(static_cast<const char*>(Data), Count);
  if (FBuffer.size() >= kOutputBuffer) Flush();
}

void TOutputFile::Flush() {
  if (FBuffer.empty()) return;
  const auto size = static_cast<int64_t>(FBuffer.size());
  if (FFile->Stream().Write(FBuffer.data(), size) != size) Fail();
  FBuffer.clear();
}

void TOutputFile::WriteAt(int64_t Offset, const void* Data, size_t Count) {
  // Buffered bytes must be in the file first: Offset may lie among them, and the end position
  // restored below has to come after them.
  Flush();
  TStream& s = FFile->Stream();
  const int64_t end = s.Position();
  const auto size = static_cast<int64_t>(Count);
  if (s.Seek(Offset, soBeginning) != Offset || s.Write(Data, size) != size) Fail();
  s.Seek(end, soBeginning);
}

std::string TOutputFile::ReadBack() {
  Flush();
  TStream& s = FFile->Stream();
  // Between calls the stream stands at the end of what was written, so its position is the size to
  // read. It is put back before a failed read throws.
  const int64_t end = s.Position();
  std::string bytes(static_cast<size_t>(end), '\0');
  s.Seek(0, soBeginning);
  const bool read = s.Read(bytes.data(), end) == end;
  s.Seek(end, soBeginning);
  if (!read) throw EInOutError(Format("Cannot read the file \"%s\".", FName));
  return bytes;
}

void TOutputFile::Finish() {
  Flush();
  try {
    static_cast<TFileStream&>(FFile->Stream()).FlushToDisk();
  } catch (const Exception&) {
    Fail();
  }
}

void TOutputFile::Commit() {
  // Sends out the last part of the buffer, which Write() holds back while it is below
  // kOutputBuffer.
  Flush();
  try {
    FFile->Commit();
  } catch (const Exception&) {
    Fail();
  }
}
