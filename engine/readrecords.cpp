// Reading records: the full read of one record of every table, and the fast reads of one table that
// keep a data file open between calls (worker threads read through their own content and handle).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/protectedvalue.h"
#include "core/story.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/readahead.h"
#include "engine/recordparts.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

// Structure records of this data version keep codes that are computed again and then marked 1026.
constexpr uint16_t OldStructureVersion = 1025;
constexpr uint16_t UpgradedStructureVersion = 1026;

// The offset of record k of data file n of a table; -1 when the table or its address array is missing.
int64_t RecordStart(const TAddressLists* Lists, int32_t n, int32_t k) {
  const TLongListar* list = Lists != nullptr ? Lists->Items(n) : nullptr;
  if (list == nullptr || k < 1 || static_cast<uint32_t>(k) > list->MaxIndex()) return -1;
  return list->Data(static_cast<uint32_t>(k));
}

// The size of record k of data file n of a table as its addresses give it; -1 when they do not.
int32_t RecordSize(const TAddressLists* Lists, int32_t n, int32_t k) {
  const TLongListar* list = Lists != nullptr ? Lists->Items(n) : nullptr;
  if (list == nullptr || k < 1 || static_cast<uint32_t>(k) >= list->MaxIndex()) return -1;
  return list->Data(static_cast<uint32_t>(k) + 1) - list->Data(static_cast<uint32_t>(k));
}

// The largest address gap a quick read takes in one call.
constexpr int32_t QuickReadGapLimit = 1 << 20;

int ReadFileStructure(File& F, TDrawMolecule& Molecule, bool IsOpen) {
  uint16_t bufPos = 0, bufLen = 0;
  return Molecule.LoadFromFileEx(F, bufPos, bufLen, nullptr, IsOpen, IsOpen);
}

// A protected structure field keeps its bonds masked; the file reader leaves them so, so the record
// (its length checked against the file) is read into memory and unmasked by the stream reader, as
// the record reader does. Screens an older record does not hold are cleared, as the file reader does.
int ReadMaskedStructure(File& F, int32_t Length, TDrawMolecule& Molecule, bool IsOpen) {
  const int64_t remaining = FileSize(F) - FilePos(F);
  if (IOResult() != 0 || Length <= 0 || Length > remaining) return -1;
  std::vector<uint8_t> record(static_cast<size_t>(Length));
  int32_t got = 0;
  BlockRead(F, record.data(), Length, got);
  if (IOResult() != 0 || got != Length) return -1;
  TMyMemoryStream stream;
  stream.IncludePointer(record.data(), Length);
  for (int k = 1; k <= 5; ++k) Molecule.SetScreens(k, 0);
  struct TUnmasking {
    TDrawMolecule& Mol;
    ~TUnmasking() { Mol.SetProtectCode(0); }
  } unmasking{Molecule};
  Molecule.SetProtectCode(static_cast<int32_t>(ProtectedValueMask()));
  const int result = Molecule.LoadFromStreamEx(stream, IsOpen, IsOpen);
  stream.IncludePointer(nullptr, 0);
  return result;
}

}  // namespace

// The name is made only for a file to open: runs of reads stay in one file.
void TDBManager::SwitchQuickFile(int& F, int32_t& ELast, int32_t n, int32_t TableIndex) const {
  if (n == ELast) return;
  if (ELast >= 0 && F >= 0) FileClose(F);
  F = FileOpen(DataFileName(TableIndex, n), fmOpenRead | fmShareDenyNone);
  ELast = n;
}

bool TDBManager::ReadEntry(int32_t EN) {
  if (FIsBusy || EN < 1 || EN > NTotalPhysical() || !FOneEntry) return false;
  FLastReadEntry = EN;
  int32_t n = 0, k = 0;
  GetSO(EN, n, k);
  if (n < 0) return false;
  int32_t mainStart = -1;
  bool success = ReadTables(n, k, *FOneEntry, mainStart);
  // A record whose indexed values differ from the index's is not the record the index knows.
  bool weightDiffers = false;
  if (success && FIM) success = FIM->CompareContent(EN, FOneEntry.get(), weightDiffers);
  if (success && !FIsReadOnly && mainStart >= 0) UpgradeOldStructure(n, mainStart);
  if (!success && FFromFileLoaded) RejectAddressCache();
  return success;
}

bool TDBManager::ReadExternalContent(int32_t EN, TFullEntryContent* FContent) {
  if (FContent == nullptr || FIsBusy || EN < 1 || EN > NTotalPhysical()) return false;
  int32_t n = 0, k = 0;
  GetSO(EN, n, k);
  if (n < 0) return false;
  int32_t mainStart = -1;
  return ReadTables(n, k, *FContent, mainStart);
}

bool TDBManager::ReadTables(int32_t n, int32_t k, TFullEntryContent& Content, int32_t& MainStart,
                            int32_t FirstTable) {
  // An edit of the record that waits in a batch reaches the files before the record is read.
  if (FEditBatch && FEditBatch->Holds(n, k) && !WriteEditBatch()) return false;
  if (FirstTable == 0) ++FRecordReads;
  // The shared buffer's read keeps the stored bytes for an edit of the record.
  const bool keep = &Content == FOneEntry.get();
  if (keep) {
    FReadRecord.File = n;
    FReadRecord.Record = k;
    for (std::string& bytes : FReadRecord.Bytes) bytes.clear();
    FReadRecord.Stamp = TReadStamp::Taken();
  }
  for (int32_t t = std::max(FirstTable, 0); t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    const int64_t start = RecordStart(FFileList[t].get(), n, k);
    const int handle = start < 0 ? -1 : ReadHandle(t, n);
    if (handle < 0) {
      // Another record's values must not pass for this one's: the table's values are emptied.
      EmptyTableValues(Content, t);
      const AnsiString name = DataFileName(t, n);
      if (start >= 0 && std::find(FMissingFilesLogged.begin(), FMissingFilesLogged.end(), name) ==
                            FMissingFilesLogged.end()) {
        FMissingFilesLogged.push_back(name);
        StoryAdd(FOwner, Format(GetResString(sFileMissing), name));
      }
      continue;
    }
    if (t == 0) MainStart = static_cast<int32_t>(start);
    if (keep) FReadRecord.Starts[static_cast<size_t>(t)] = start;
    const int32_t size = RecordSize(FFileList[t].get(), n, k);
    int32_t read = reShortIO;
    if (keep) {
      read = ReadKept(handle, n, start, size, t);
    } else {
      if (const uint8_t* ahead = FReadAhead.Bytes(handle, t, n, start, size))
        read = Content.LoadFromMemoryAt(ahead, size, true, true, t);
      if (read == reShortIO) read = Content.LoadFromShareFileAt(handle, start, size, true, true, t);
    }
    if (read < 0) return false;
  }
  return true;
}

int TDBManager::ReadHandle(int32_t TableIndex, int32_t n) {
  // A batch of edits keeps its data files open read-write; other reads keep theirs read-only.
  if (FEditBatch) return FEditBatch->Handle(*this, TableIndex, n);
  return FReadHandles.Handle(TableIndex, n, [this, TableIndex, n] { return DataFileName(TableIndex, n); });
}

int32_t TDBManager::ReadKept(int Handle, int32_t n, int64_t Start, int32_t Size, int32_t TableIndex) {
  const auto t = static_cast<size_t>(TableIndex);
  std::string& bytes = FReadRecord.Bytes[t];
  if (Size >= 4 && Size - 4 <= MaxRecordLength) {
    try {
      const uint8_t* ahead = FReadAhead.Bytes(Handle, TableIndex, n, Start, Size);
      if (ahead)
        bytes.assign(reinterpret_cast<const char*>(ahead), static_cast<size_t>(Size));
      else
        bytes.resize(static_cast<size_t>(Size));
      if (ahead || FileReadAt(Handle, Start, bytes.data(), Size) == Size) {
        const int32_t read = FOneEntry->LoadFromMemoryAt(reinterpret_cast<const uint8_t*>(bytes.data()), Size,
                                                         true, true, TableIndex, &FReadRecord.Spans[t]);
        // A length word that disagrees is read as the plain read reads it, from the word on.
        if (read != reShortIO) {
          if (read < 0) bytes.clear();
          return read;
        }
      }
    } catch (const std::bad_alloc&) {
    }
  }
  bytes.clear();
  return FOneEntry->LoadFromShareFileAt(Handle, Start, Size, true, true, TableIndex);
}

void TDBManager::EmptyTableValues(TFullEntryContent& Content, int32_t TableIndex) {
  for (int32_t i = 0; i < Content.Count(); ++i) {
    TSingleEntry* value = Content.GetEntryContent(static_cast<uint32_t>(i));
    if (value != nullptr && value->FTableIndex == TableIndex) value->EntryZero(false, "");
  }
}

// A structure record of data version 1025 gets its codes computed again; on disk it becomes 1026,
// followed by the new codes where they changed. A failed write leaves it for a later read.
void TDBManager::UpgradeOldStructure(int32_t n, int32_t MainStart) {
  const TSingleEntry* value = FOneEntry->GetEntryContent(0);
  if (value == nullptr || !value->FMolecule || value->FMolecule->DataVersion() != OldStructureVersion) return;
  TSimpleMolecule& mol = *value->FMolecule;
  const int32_t old1 = mol.UnC1(), old2 = mol.UnC2();
  try {
    DrawingServices().CalculateAllIndeces(mol);
  } catch (const Exception&) {
    return;
  }
  const int handle = FileOpen(DataFileName(0, n), fmOpenReadWrite | fmShareDenyNone);
  if (handle < 0) return;
  // The codes go first and the version last: a write that stops in between leaves a 1025 record,
  // which the next read upgrades again.
  const int64_t at = int64_t{MainStart} + 4;
  bool written = true;
  if (mol.UnC1() != old1 || mol.UnC2() != old2) {
    const int32_t codes[2] = {mol.UnC1(), mol.UnC2()};
    written = FileSeek(handle, at + 2, 0) == at + 2 && FileWrite(handle, codes, 8) == 8;
  }
  if (written && FileSeek(handle, at, 0) == at) FileWrite(handle, &UpgradedStructureVersion, 2);
  FileClose(handle);
}

// The addresses came from the cache and disagree with the files: the cache and the index go, so
// that the next open rebuilds both (a read-only database keeps them), and the window closes.
void TDBManager::RejectAddressCache() {
  for (int32_t t = 0; t < MaxTables && !FIsReadOnly; ++t) {
    if (!FFileList[t]) continue;
    for (const char* ext : {"adb", "idx"}) {
      const AnsiString name = TableFileName(BaseName(), t, ext);
      if (FileExists(name)) DeleteFile(name);
    }
  }
  MessageDlg(GetResString(sIndexesInconsistent), mtError, {mbOK}, 0);
  FIsReadOnly = true;
  FIsBusy = true;
  if (FCloseParent) FCloseParent();
}

bool TDBManager::ReadQuickEntry(int& F, int32_t EN, int32_t& ELast, bool IsOpen, int32_t TableIndex) {
  // The files hold every edit of a batch before they are read past it.
  if (FEditBatch && !WriteEditBatch()) return false;
  if (!FOneEntry || TableIndex < 0 || TableIndex >= MaxTables) return false;
  int32_t n = 0, k = 0;
  GetSO(EN, n, k);
  if (EN < 0 || n < 0) return false;
  SwitchQuickFile(F, ELast, n, TableIndex);
  const int64_t start = RecordStart(FFileList[TableIndex].get(), n, k);
  if (IsOpen) {
    // A run going up the file reads ahead; a record the block cannot give is read on its own.
    const int32_t size = RecordSize(FFileList[TableIndex].get(), n, k);
    if (const uint8_t* ahead = start < 0 ? nullptr : FReadAhead.Bytes(F, TableIndex, n, start, size)) {
      const int32_t read = FOneEntry->LoadFromMemoryAt(ahead, size, true, true, TableIndex);
      if (read != reShortIO) {
        ++FRecordReads;
        return read > 0;
      }
    }
    return ReadQuickEntryInExternal(FOneEntry.get(), F, EN, ELast, true, TableIndex);
  }
  ++FRecordReads;
  TSingleEntry* value = FOneEntry->GetEntryContent(0);
  if (F < 0 || start < 0 || value == nullptr || !value->FMolecule) return false;
  // Only the structure is refreshed, from what its record holds before the atoms.
  int32_t length = 0;
  if (FileSeek(F, start, 0) != start || FileRead(F, &length, 4) != 4) return false;
  try {
    return value->FMolecule->LoadFastFromShareFile(F, false) > 0;
  } catch (const Exception&) {
    return false;
  }
}

bool TDBManager::ReadQuickEntryInExternal(TFullEntryContent* Content, int& F, int32_t EN, int32_t& ELast,
                                          bool IsOpen, int32_t TableIndex, bool IsConnection) const {
  if (Content == nullptr || TableIndex < 0 || TableIndex >= MaxTables) return false;
  int32_t n = 0, k = 0;
  GetSO(EN, n, k);
  if (EN < 0 || n < 0) return false;
  SwitchQuickFile(F, ELast, n, TableIndex);
  ++FRecordReads;
  const int64_t start = RecordStart(FFileList[TableIndex].get(), n, k);
  if (F < 0 || start < 0) return false;
  // One positioned read of the size the addresses give; the length word still decides. A gap
  // larger than any ordinary record (a record moved by an edit) is read from its length word on.
  const int32_t gap = RecordSize(FFileList[TableIndex].get(), n, k);
  const int32_t size = gap <= QuickReadGapLimit ? gap : -1;
  return Content->LoadFromShareFileAt(F, start, size, IsOpen, IsOpen && IsConnection, TableIndex) > 0;
}

TStoredPartReader::~TStoredPartReader() {
  if (FLast >= 0) FileClose(FFile);
}

bool TStoredPartReader::Read(int32_t EN, std::string_view& Part) {
  // A record is read ahead of this many bytes at most, as far as its data file's addresses reach.
  static constexpr int64_t ReadAhead = 1 << 18;
  if (FTableIndex < 0 || FTableIndex >= MaxTables) return false;
  int32_t n = 0, k = 0;
  const TAddressLists* main = FDB.FFileList[0].get();
  const uint32_t changes = main != nullptr ? main->Changes() : 1;
  if (changes % 2 == 0 && changes == FMappedChanges && EN >= FFirst &&
      EN - FFirst < main->EntryCount(FMappedFile)) {
    n = FMappedFile;
    k = EN - FFirst + 1;
  } else {
    FDB.GetSO(EN, n, k);
    if (n >= 0) {
      FMappedChanges = changes;
      FMappedFile = n;
      FFirst = EN - k + 1;
    }
  }
  if (EN < 0 || n < 0) return false;
  if (n != FLast) FBlockStart = FBlockEnd = 0;
  FDB.SwitchQuickFile(FFile, FLast, n, FTableIndex);
  ++FDB.FRecordReads;
  const TAddressLists* lists = FDB.FFileList[FTableIndex].get();
  const int64_t start = RecordStart(lists, n, k);
  const int32_t size = RecordSize(lists, n, k);
  if (FFile < 0 || start < 0 || size < 4 || size > QuickReadGapLimit) return false;
  if (start < FBlockStart || start + size > FBlockEnd) {
    const int64_t end = std::max<int64_t>(start + size, std::min<int64_t>(start + ReadAhead, lists->FileSize(n)));
    FBlock.resize(static_cast<size_t>(end - start));
    FBlockStart = FBlockEnd = start;
    const int64_t got = FileReadAt(FFile, start, FBlock.data(), end - start);
    if (got < size) return false;
    FBlockEnd = start + got;
  }
  const auto* record = FBlock.data() + (start - FBlockStart);
  int32_t length = -1;
  std::memcpy(&length, record, 4);
  Part = std::string_view(reinterpret_cast<const char*>(record), static_cast<size_t>(size));
  return length == size - 4;
}

bool TDBManager::ReadQuickStructure(File& F, int32_t Index, int32_t& ELast, TDrawMolecule* Molecule,
                                    bool IsOpen) {
  if (Index < 0 || Molecule == nullptr) return false;
  if (FEditBatch && !WriteEditBatch()) return false;
  int32_t n = 0, k = 0;
  GetSO(Index, n, k);
  if (n < 0) return false;
  const TIOCheckScope quiet(false);
  if (n != ELast && F.Mode() != fmClosed) {
    CloseFile(F);
    IOResult();
  }
  if (F.Mode() == fmClosed) {
    AssignFile(F, DataFileName(0, n));
    const int savedMode = FileMode;
    FileMode = 0;  // read only: the database may lie in a read-only folder
    Reset(F, 1);
    FileMode = savedMode;
    ELast = n;
    if (IOResult() != 0) return false;
  }
  const int64_t start = RecordStart(FFileList[0].get(), n, k);
  if (start < 0) return false;
  Seek(F, start);
  int32_t length = 0;
  BlockRead(F, &length, 4);
  if (IOResult() != 0) return false;
  const TSingleBase* field = FDBContent ? FDBContent->GetItem(0) : nullptr;
  const bool masked = field != nullptr && (field->TypeFlag & tfProtected) != 0;
  int result;
  try {
    result =
        masked ? ReadMaskedStructure(F, length, *Molecule, IsOpen) : ReadFileStructure(F, *Molecule, IsOpen);
  } catch (const Exception&) {
    result = -1;
  }
  IOResult();
  return result > 0;
}
