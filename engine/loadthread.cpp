#include "engine/loadthread.h"

#include <new>

#include "core/readfast.h"
#include "core/virtarray.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"

TLoadThread::TLoadThread(TDBManager* Manager, int32_t FileLoaded, int32_t TableIndex, bool IsSync)
    : FManager(Manager), FNFileLoaded(FileLoaded), FTableIndex(TableIndex), FIsSync(IsSync) {
  SetFreeOnTerminate(true);
  if (!IsSync) SetPriority(tpLower);
  FManager->FLoaderRunning = true;
  Start();
}

// A thread terminated before it ran never executes: the flag is cleared here, as the last touch of
// the engine (a destructor waiting for the loader may go on from here).
TLoadThread::~TLoadThread() {
  FEntry.reset();
  FManager->FLoaderRunning = false;
}

void TLoadThread::Execute() {
  try {
    Synchronize([this] { PrepareLoading(); });
    int32_t n = FNFileLoaded;
    do {
      ++n;
      FICode = LoadDataFile(n);
      if (FICode == LoadScanned) Synchronize([this] { AddAddresses(); });
      FStartNo = FFinalNo;
    } while (FICode >= 0 && !Stopped() && n < MaxDataFileCount - 1);
  } catch (...) {
    // A step that could not allocate ends loading as the address array's failure does.
    FICode = LoadNoMemory;
  }
  FEntry.reset();
  FLAddr.reset();
  FNoted.clear();
  try {
    if (!Stopped()) Synchronize([this] { EndLoading(); });
  } catch (...) {
    // EndLoading shows its failures itself.
  }
}

bool TLoadThread::Stopped() const {
  return Terminated() || FManager->FStopLoading;
}

void TLoadThread::PrepareLoading() {
  FDir = FManager->FDir;
  FName = FManager->FName;
  FEntry = std::make_unique<TFullEntryContent>(FManager->FDBContent.get(), FManager->FAllList, 0, 0);
  FHasIndex = FManager->IndexManager() && FManager->IndexManager()->DescriptorCount() > 0;
  FStartNo = FFinalNo = FManager->NTotalPhysical();
}

// Runs after each scanned file; a terminated loader changes nothing more.
void TLoadThread::AddAddresses() {
  if (Stopped()) return;
  FManager->FFileList[FTableIndex]->Add(std::move(FLAddr));
  if (FHasIndex && FManager->IndexManager()) FManager->IndexManager()->AddNoted(FTableIndex, FNoted);
  FNoted.clear();
  if (!FIsSync && FManager->FOnCountChange && FFinalNo > FStartNo)
    FManager->FOnCountChange(FStartNo + 1, FFinalNo);
}

void TLoadThread::AskRepair() {
  FDialogYes =
      !FIsSync && MessageDlg(Format(GetResString(sRepairQuestion), FFN), mtError, mbYesNo, 0) == mrYes;
}

void TLoadThread::AddRecoverItem() {
  const int32_t item[4] = {FRecoverFileIndex, FRecoverRecordNumber, FRecoverPosition, FTableIndex};
  FManager->FRecoverList->Append(item, 1);
  FRecoverResult = 0;
}

void TLoadThread::EndLoading() {
  if (Stopped()) return;
  // The document window may already be told to close when the end of loading raises: its text is
  // shown here, since nobody waits for this thread's exception.
  try {
    FManager->CompleteLoading();
  } catch (const Exception& e) {
    if (!e.Message().empty()) MessageDlg(e.Message(), mtError, {mbOK}, 0);
  }
  if (FManager->FOnCountChange) FManager->FOnCountChange(-1, FICode);
}

int32_t TLoadThread::LoadDataFile(int32_t n) {
  FRecoverFileIndex = n;
  FLAddr.reset();
  FNoted.clear();
  const AnsiString name = TableFileName(FDir + FName, FTableIndex, DataFileExtension(n));
  if (!FileExists(name)) return LoadNoFile;
  const int handle = FileOpen(name, fmOpenRead | fmShareDenyNone);
  if (handle < 0) return LoadNoOpen;
  const int64_t fileSize = FileSeek(handle, 0, 2);
  FileSeek(handle, 0, 0);
  TReadFast reader;
  reader.SetCP(1);
  reader.SetNT(0);
  std::vector<int32_t> items(1, 0);
  int64_t offset = 0;
  int32_t result = LoadScanned;
  bool whole = true;
  while (offset < fileSize && !Stopped()) {
    const int32_t size = FEntry->LoadFromShareFile(handle, false, false, &reader, FTableIndex);
    // Offsets are 32-bit: a file that grows past them is damaged from there on.
    if (size < 0 || offset + size > INT32_MAX) {
      whole = false;
      FFN = name;
      FN1 = static_cast<int32_t>(items.size());
      FDialogYes = false;
      Synchronize([this] { AskRepair(); });
      if (FDialogYes) {
        FRecoverPosition = static_cast<int32_t>(offset);
        FRecoverRecordNumber = FN1;
        Synchronize([this] { AddRecoverItem(); });
        result = FRecoverResult;
      } else {
        result = LoadDamaged;
      }
      break;
    }
    offset += size;
    items.push_back(static_cast<int32_t>(offset));
    ++FFinalNo;
    if (FHasIndex) FManager->IndexManager()->NoteEntry(FTableIndex, FEntry.get(), FNoted);
  }
  FileClose(handle);
  if (Stopped()) return LoadTerminated;
  if (!whole) {
    // The file's records stay out of the numbering (an empty slot): none of them is reported or
    // indexed, so that the next file's records keep their physical numbers.
    FFinalNo = FStartNo;
    FNoted.clear();
    return result;
  }
  try {
    FLAddr = std::make_unique<TLongListar>(static_cast<uint32_t>(items.size()));
    FLAddr->CopyFrom(items.data(), 1, static_cast<uint32_t>(items.size()));
  } catch (const std::bad_alloc&) {
    FLAddr.reset();
    return LoadNoMemory;
  }
  return result;
}

void TDBManager::StartLoader(bool IsSync) {
  FStopLoading = false;
  FLoadThreadStore = new TLoadThread(this, FNFileLoaded, 0, IsSync);
  if (!IsSync) return;
  while (FLoaderRunning) CheckSynchronize(100);
  FLoadThreadStore = nullptr;
}

void TDBManager::StopLoader() {
  if (!FLoaderRunning) return;
  FStopLoading = true;
  // The loader may be waiting for one of its synchronized steps, which then skips its work.
  while (FLoaderRunning) CheckSynchronize(20);
}

void TDBManager::CompleteLoading() {
  struct ClearLoadState {
    TDBManager& DB;
    ~ClearLoadState() {
      DB.FIsLoadState = false;
      DB.FLoadThreadStore = nullptr;
    }
  } clear{*this};
  FinishLoading();
  if (FRecoverList->MaxIndex() > 0) ReindexRecords();
  if (FIM) FIM->SynchronizeAppended();
}
