/*
 * Copies a database's records one at a time, writing each record's block to every needed table
 * before taking the next. Transfer runs Copy, and Copy sends each record through CopyRecord to
 * CopyBlocks or CopyDecoded. When a data file or a part is full, the targets are closed and
 * created again. File names are built from FPart and FDataFileNumber, so both must be up to date
 * before CreateTargets runs. A false result from any step travels up to Transfer, which sets the
 * error code and removes the unfinished part.
 */
#include "transfer/copythread.h"

#include <algorithm>
#include <cstring>

#include "drawing/editedmolecule.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/partfilename.h"

namespace {

// Data files of the older layouts hold fewer records.
constexpr int32_t OldRecordsPerDataFile = 5000;
// The target files reach the disk, and the source files are read, in pieces of this size.
constexpr size_t TargetBufferSize = 1 << 20;

bool IsStructureValue(const TSingleEntry& V) {
  return V.FFieldType == ftv::Structure || V.FFieldType == ftv::ChemStructure;
}

}  // namespace

// The result of the last flush is dropped here, so Copy closes the targets itself to learn of a
// failed write.
TCopyThread::TTarget::~TTarget() {
  Close();
}

bool TCopyThread::TTarget::Create(const AnsiString& Name) {
  Close();
  FHandle = FileCreate(Name);
  FSize = 0;
  FBuffer.clear();
  FBuffer.reserve(TargetBufferSize);
  return FHandle >= 0;
}

// True may mean only that the bytes are buffered; a disk failure can surface in a later Write or
// in Close. FSize counts buffered bytes too, so Copy can test the size limit without flushing.
bool TCopyThread::TTarget::Write(const void* Data, size_t Count) {
  if (FHandle < 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(Data);
  FBuffer.insert(FBuffer.end(), bytes, bytes + Count);
  FSize += static_cast<int64_t>(Count);
  return FBuffer.size() < TargetBufferSize || Flush();
}

// The buffer is emptied even after a failed write, so the bytes are not tried again and false has
// to end the copy.
bool TCopyThread::TTarget::Flush() {
  const int64_t count = static_cast<int64_t>(FBuffer.size());
  const bool written = count == 0 || FileWrite(FHandle, FBuffer.data(), count) == count;
  FBuffer.clear();
  return written;
}

// Closing a target that is not open succeeds, which lets CloseTargets run over tables that are not
// needed. The handle is released even when the flush fails, so the file can be deleted afterwards.
bool TCopyThread::TTarget::Close() {
  if (FHandle < 0) return true;
  const bool written = Flush();
  FileClose(FHandle);
  FHandle = -1;
  return written;
}

TCopyThread::TCopyThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
                         TDataMoveWindow* AFormMove, int32_t NRecordsMax)
    : TExportThread(AFileName, AManager, AListEntries, AFormMove), FNRecordsMax(std::max(NRecordsMax, 1)) {
  FTableDataNeeded.fill(false);
  const TFullDBContent* content = AManager->FDBContent.get();
  for (int32_t k = 0; k < content->Count(); ++k)
    if (const TSingleBase* field = content->GetItem(k);
        field != nullptr && field->FTableIndex >= 0 && field->FTableIndex < MaxTables)
      FTableDataNeeded[field->FTableIndex] = true;
}

TCopyThread::~TCopyThread() = default;

// Values outside 1 to 3 select the current layout. Clearing the flags here keeps the creating and
// the decoding of files to the same tables.
void TCopyThread::SetOldVersion(int32_t Value) {
  FOldVersion = Value >= 1 && Value <= 3 ? Value : 0;
  // Databases of the first older program have a main table only.
  if (FOldVersion == 1) std::fill(FTableDataNeeded.begin() + 1, FTableDataNeeded.end(), false);
}

AnsiString TCopyThread::PartName() const {
  return MakePartBaseName(FFileName, FPart, FNRecordsMax, FTotalNumber);
}

void TCopyThread::Transfer() {
  Sleep(200);
  FBaseError = 0;
  bool copied = false;
  try {
    copied = Copy();
  } catch (...) {
    // Whatever broke off the copy, the part under way is incomplete.
  }
  if (!copied) FErrCode = -2;
  CloseSourceFiles();
  // Source and target handles are closed before the deletion, since an open file may refuse to be
  // deleted.
  for (TTarget& target : FTargets) target.Close();
  if (FErrCode < 0) DeletePartFiles();
}

bool TCopyThread::Copy() {
  if (FOldVersion > 0) {
    FOldEntry = std::make_unique<TFullEntryContent>(FManagerBase->FDBContent.get(), nullptr, 0, FOldVersion);
    FMolecule = std::make_unique<TEditedMolecule>();
    // Layouts 1, 2 and 3 become data versions 0, 1 and 2.
    FMolecule->SetDataVersion(static_cast<uint8_t>(FOldVersion - 1));
  }
  if (!CreateTargets()) return false;
  const int32_t recordsPerFile = FOldVersion == 0 ? MaxRecordsPerDataFile : OldRecordsPerDataFile;
  for (int32_t i = 0; i < FTotalNumber && !Terminated(); ++i) {
    if (!CopyRecord(FListEntries ? FListEntries->AsLongint(i) : i + 1)) return false;
    FIndex = i + 1;
    // With 2500 records and 1000 a part, this holds at 1000, 2000 and 2500; the last opens no
    // further part.
    const bool partDone = FIndex % FNRecordsMax == 0 || FIndex == FTotalNumber;
    int64_t largest = 0;
    for (const TTarget& target : FTargets) largest = std::max(largest, target.Size());
    // All tables move to the next data file together, as they share one file number, so the
    // fullest table decides. The size is tested after the write, so a file may pass the limit by
    // its last record.
    if (++FRecordsInFile >= recordsPerFile || largest >= MaxDataFileSize) {
      FRecordsInFile = 0;
      ++FDataFileNumber;
      // A part that ends here gets no empty data file after its last one.
      if (!partDone && (!CloseTargets() || !CreateTargets())) return false;
    }
    if (FIndex % 10 == 0) ShowProgress();
    if (partDone && FIndex < FTotalNumber) {
      if (!CloseTargets()) return false;
      ++FPart;
      FDataFileNumber = 0;
      FRecordsInFile = 0;
      if (!CreateTargets()) return false;
    }
  }
  return CloseTargets();
}

bool TCopyThread::CreateTargets() {
  const AnsiString extension = DataFileExtension(FDataFileNumber);
  for (int32_t t = 0; t < MaxTables; ++t)
    if (FTableDataNeeded[t] && !FTargets[t].Create(TableFileName(PartName(), t, extension))) return false;
  return true;
}

bool TCopyThread::CloseTargets() {
  bool closed = true;
  // Close stands before the && so that one failure does not leave the remaining files open.
  for (TTarget& target : FTargets) closed = target.Close() && closed;
  return closed;
}

bool TCopyThread::CopyRecord(int32_t EN) {
  int32_t entry = 0;
  if (!LocateRecord(EN, entry)) {
    // Without a place in the data files nothing of the record can be read.
    if (FOldVersion == 1) return false;
    FBaseError = -1;
    PostError(Format(sRecordNotRead, EN));
    return true;
  }
  return FOldVersion == 0 ? CopyBlocks(entry) : CopyDecoded(entry, EN);
}

bool TCopyThread::CopyBlocks(int32_t Entry) {
  bool lost = false;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FTableDataNeeded[t]) continue;
    int32_t length = -1;
    const uint8_t* block = ReadBlock(t, Entry, length);
    if (block == nullptr) {
      lost = true;
      continue;
    }
    // The block starts with its 4-byte length, which does not count itself.
    if (!FTargets[t].Write(block, static_cast<size_t>(length) + 4)) return false;
  }
  if (lost) {
    FBaseError = -1;
    // Turns the entry back into a record number: range start 5001 and entry 3 give 5003.
    PostError(Format(sRecordNotRead, FEntryStartRange + Entry - 1));
  }
  return true;
}

bool TCopyThread::CopyDecoded(int32_t Entry, int32_t EN) {
  bool lost = false;
  for (int32_t t = 0; t < MaxTables; ++t) {
    FTableRead[t] = false;
    if (!FTableDataNeeded[t]) continue;
    const int64_t offset = RecordOffset(t, Entry);
    const int handle = SourceHandle(t);
    FTableRead[t] = offset >= 0 && handle >= 0 && FileSeek(handle, offset, 0) == offset &&
                    FOldEntry->LoadFromShareFile(handle, true, true, nullptr, t) >= 0;
    lost = lost || !FTableRead[t];
  }
  // The first older layout has the main table only and must have all of it.
  if (FOldVersion == 1 && !FTableRead[0]) return false;
  if (lost) {
    FBaseError = -1;
    PostError(Format(sRecordNotRead, EN));
  }
  // Runs between loading and saving, because a structure value may lie in any of the tables just
  // read.
  RecalculateCodes();
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FTableRead[t]) continue;
    FStream.SetPosition(0);
    FStream.SetSize(0);
    int32_t n = 0;
    // Reserves room for the length, known only after the save: 120 bytes of content give a block
    // of 124.
    FStream.WriteBuffer(&n, 4);
    n = FOldEntry->SaveToStream(FStream, t);
    if (n < 0) return false;
    std::memcpy(FStream.Memory(), &n, 4);
    if (!FTargets[t].Write(FStream.Memory(), static_cast<size_t>(n) + 4)) return false;
  }
  return true;
}

void TCopyThread::RecalculateCodes() {
  for (int32_t k = 0; k < FOldEntry->Count(); ++k) {
    TSingleEntry* value = FOldEntry->EntryContent(static_cast<uint32_t>(k));
    if (value == nullptr || !IsStructureValue(*value)) continue;
    // Array rows get new codes in their molecules only; a single value in layouts 2 and 3 also
    // takes them into FL.
    if (value->IsArrayValue()) {
      for (auto& row : value->FRowMolecules)
        if (row) FMolecule->CalculateAllIndeces(*row);
      continue;
    }
    if (!value->FMolecule) continue;
    FMolecule->CalculateAllIndeces(*value->FMolecule);
    if (FOldVersion >= 2) value->FL = {value->FMolecule->UnC1(), value->FMolecule->UnC2()};
  }
}

void TCopyThread::DeletePartFiles() {
  // 2500 records at 1000 a part give 2499 / 1000 + 1 = 3 parts. After a failure in part 2, part 1
  // stays, part 2 loses all its files and part 3 its definitions.
  const int32_t parts = FTotalNumber > 0 ? (FTotalNumber - 1) / FNRecordsMax + 1 : 1;
  for (int32_t p = FPart; p <= parts; ++p) {
    const AnsiString part = MakePartBaseName(FFileName, p, FNRecordsMax, FTotalNumber);
    DeleteFile(part + "." + DefinitionFileExtension);
    for (int32_t t = 1; t < MaxTables; ++t) DeleteFile(TableFileName(part, t, "dbp"));
    // Parts after the current one were only defined.
    if (p > FPart) continue;
    for (int32_t t = 0; t < MaxTables; ++t)
      for (int32_t n = 0; n <= FDataFileNumber && n <= MaxDataFileCount; ++n)
        DeleteFile(TableFileName(part, t, DataFileExtension(n)));
  }
}
