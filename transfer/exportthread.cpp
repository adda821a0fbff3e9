#include "transfer/exportthread.h"

#include <algorithm>
#include <cstring>

#include "engine/datafiles.h"
#include "engine/indexmanager.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int64_t ReadAheadSize = 1 << 20;

}  // namespace

TExportThread::TExportThread(const AnsiString& AFileName, TDBManager* AManager,
                             const TInt32List* AListEntries, TDataMoveWindow* AFormMove)
    : FFileName(AFileName.empty() ? AFileName : ExpandFileName(AFileName)),
      FManagerBase(AManager),
      FFormMove(AFormMove) {
  if (AListEntries != nullptr) {
    FListEntries = std::make_unique<TInt32List>();
    FListEntries->Assign(*AListEntries);
  }
  SetPriority(tpLower);
  SetFreeOnTerminate(true);
}

TExportThread::~TExportThread() {
  StopAndWait();
  CloseSourceFiles();
}

void TExportThread::Execute() {
  try {
    Synchronize([this] { SetUp(); });
    Transfer();
  } catch (...) {
    if (FErrCode >= 0) FErrCode = -1;
  }
  try {
    Synchronize([this] { RestoreDirectory(); });
  } catch (...) {
    // The folder stays as it is; the result stands.
  }
}

void TExportThread::SetUp() {
  FInitialDirStore = GetCurrentDir();
  FDir = FManagerBase->FDir;
  FName = FManagerBase->FName;
  FEntry = std::make_unique<TFullEntryContent>(FManagerBase->FDBContent.get(), FManagerBase->FAllList, 0, 0);
  FTotalNumber = FListEntries ? FListEntries->Count() : GetPhysicalCount();
  if (FFormMove != nullptr) {
    FFormMove->SetShowPriority(true);
    FFormMove->SetPriority(Priority());
  }
}

int32_t TExportThread::GetPhysicalCount() const {
  return FManagerBase->NTotalPhysical();
}

bool TExportThread::ReadRecord(TFullEntryContent& EC, int32_t EN) {
  if (ReadTables(EC, EN)) return true;
  PostError(Format(sRecordNotRead, EN));
  return false;
}

bool TExportThread::ReadTables(TFullEntryContent& EC, int32_t EN) {
  if (FAllIndex) {
    // The index changes with the main thread's appends and edits: it is read there.
    bool filled = false;
    Synchronize([&] {
      TIndexManager* index = FManagerBase->IndexManager();
      if (index == nullptr || EN < 1 || EN > GetPhysicalCount()) return;
      index->FillEntryContent(EN, &EC);
      filled = true;
    });
    return filled;
  }
  int32_t entry = 0;
  if (!LocateRecord(EN, entry)) return false;
  const AnsiString extension = DataFileExtension(FESStore);
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FTableDataNeeded[t]) continue;
    const int64_t start = RecordOffset(t, entry);
    if (start < 0) return false;
    const int handle = FileOpen(TableFileName(FDir + FName, t, extension), fmOpenRead | fmShareDenyNone);
    if (handle < 0) return false;
    const bool read =
        FileSeek(handle, start, 0) == start && EC.LoadFromShareFile(handle, true, true, nullptr, t) >= 0;
    FileClose(handle);
    if (!read) return false;
  }
  return true;
}

bool TExportThread::LocateRecord(int32_t EN, int32_t& Entry) {
  if (EN >= FEntryStartRange && EN <= FEntryEndRange) {
    Entry = EN - FEntryStartRange + 1;
    return true;
  }
  FTemporaryInteger = EN;
  Synchronize([this] { LoadAddresses(FTemporaryInteger); });
  Entry = FTemporaryInteger1;
  return FESStore >= 0 && Entry >= 1;
}

int64_t TExportThread::RecordOffset(int32_t Table, int32_t Entry) const {
  const TLongListar* addresses = FileAddresses[Table].get();
  if (addresses == nullptr || Entry < 1 || static_cast<uint32_t>(Entry) > addresses->MaxIndex()) return -1;
  return addresses->Data(static_cast<uint32_t>(Entry));
}

int TExportThread::SourceHandle(int32_t Table) {
  if (FESStore != FSourceFile) {
    CloseSourceFiles();
    FSourceFile = FESStore;
  }
  if (FSources[Table] < 0 && FESStore >= 0) {
    FSources[Table] =
        FileOpen(TableFileName(FDir + FName, Table, DataFileExtension(FESStore)), fmOpenRead | fmShareDenyNone);
    FSourceSizes[Table] = FSources[Table] >= 0 ? FileSeek(FSources[Table], 0, 2) : -1;
  }
  return FSources[Table];
}

bool TExportThread::ReadRecordAhead(TFullEntryContent& EC, int32_t EN, bool Decode) {
  int32_t entry = 0;
  bool read = LocateRecord(EN, entry);
  for (int32_t t = 0; read && t < MaxTables; ++t) {
    if (!FTableDataNeeded[t]) continue;
    int32_t length = -1;
    const uint8_t* block = ReadBlock(t, entry, length);
    read = block != nullptr && EC.LoadFromMemoryAt(block, length + 4, Decode, Decode, t) >= 0;
  }
  return read || ReadRecord(EC, EN);
}

void TExportThread::CloseSourceFiles() {
  for (int& handle : FSources) {
    if (handle >= 0) FileClose(handle);
    handle = -1;
  }
  FSourceFile = -1;
  FAhead = {};
}

const uint8_t* TExportThread::ReadAhead(int32_t Table, int64_t Offset, int64_t Length) {
  const int handle = SourceHandle(Table);
  if (handle < 0) return nullptr;
  TAhead& ahead = FAhead[Table];
  const int64_t end = Offset + 4 + Length;
  if (ahead.File != FESStore || Offset < ahead.Start ||
      end > ahead.Start + static_cast<int64_t>(ahead.Bytes.size())) {
    const int64_t size = std::min(std::max<int64_t>(end - Offset, ReadAheadSize), SourceSize(Table) - Offset);
    if (size < end - Offset) return nullptr;
    ahead.Bytes.resize(static_cast<size_t>(size));
    ahead.File = -1;
    if (FileReadAt(handle, Offset, ahead.Bytes.data(), size) != size) return nullptr;
    ahead.File = FESStore;
    ahead.Start = Offset;
  }
  return ahead.Bytes.data() + (Offset - ahead.Start);
}

const uint8_t* TExportThread::ReadBlock(int32_t Table, int32_t Entry, int32_t& Length) {
  Length = -1;
  const int64_t offset = RecordOffset(Table, Entry);
  const uint8_t* head = offset >= 0 ? ReadAhead(Table, offset, 0) : nullptr;
  if (head != nullptr) std::memcpy(&Length, head, 4);
  return Length >= 0 ? ReadAhead(Table, offset, Length) : nullptr;
}

void TExportThread::LoadAddresses(int32_t EN) {
  int32_t file = -1, entry = 0;
  FManagerBase->GetSO(EN, file, entry);
  FESStore = file;
  FTemporaryInteger1 = entry;
  FEntryStartRange = 0;
  FEntryEndRange = -1;
  const TAddressLists* main = FManagerBase->FFileList[0].get();
  if (file < 0 || main == nullptr) return;
  int32_t start = 1;
  for (int32_t k = 0; k < file; ++k) start += main->EntryCount(k);
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FTableDataNeeded[t]) continue;
    const TAddressLists* lists = FManagerBase->FFileList[t].get();
    const TLongListar* items = lists != nullptr ? lists->Items(file) : nullptr;
    if (items == nullptr) {
      FileAddresses[t].reset();
      continue;
    }
    if (!FileAddresses[t]) FileAddresses[t] = std::make_unique<TLongListar>(0);
    FileAddresses[t]->Assign(*items);
  }
  FEntryStartRange = start;
  FEntryEndRange = start + main->EntryCount(file) - 1;
}

void TExportThread::ShowProgress() {
  if (FFormMove == nullptr) return;
  FFormMove->WaitWhileAsking();
  Synchronize([this] { DoShowProgress(); });
}

void TExportThread::DoShowProgress() {
  FFormMove->SetThread(this);
  FFormMove->SetCurrentEntry(FIndex, 0);
  SetPriority(FFormMove->Priority());
  if (!FListEntries) {
    // Records appended while the whole database is walked raise the total; such a walk never runs
    // above the normal priority.
    const int32_t count = GetPhysicalCount();
    if (count > FTotalNumber) {
      FTotalNumber = count;
      FFormMove->SetTotalEntry(count);
    }
    if (Priority() == tpHigher) SetPriority(tpNormal);
  }
  FFormMove->DisplayCurrentEntry();
  if (FFormMove->IsCancelled()) Terminate();
}

void TExportThread::PostError(const AnsiString& Text) {
  FErrorName = Text;
  if (Terminated() || FFormMove == nullptr) return;
  Synchronize([this] {
    FFormMove->ErrorDetected(FErrorName);
    if (FFormMove->IsCancelled()) Terminate();
  });
}

void TExportThread::RestoreDirectory() {
  if (!FInitialDirStore.empty() && GetCurrentDir() != FInitialDirStore) SetCurrentDir(FInitialDirStore);
}
