#include "transfer/ui/importahead.h"

#include <chrono>

#include "drawing/drawmolecule.h"
#include "drawing/editedmolecule.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "transfer/inchikeypool.h"

namespace {

// Records in flight: enough to keep every key worker busy while the calling thread stores.
constexpr size_t kSlots = 512;
// How often a waiting caller lets its windows work.
constexpr auto kWaitStep = std::chrono::milliseconds(20);

}  // namespace

TImportAhead::TImportAhead(TStages Stages, int Threads, std::unique_ptr<TInChIKeyPool> Pool)
    : FStages(std::move(Stages)), FPool(std::move(Pool)), FSlots(kSlots) {
  for (TSlot& slot : FSlots) slot.Record = FStages.NewRecord();
  try {
    FThreads.emplace_back([this] { Reader(); });
    for (int i = 0; i < std::max(Threads, 1); ++i) FThreads.emplace_back([this] { Indexer(); });
  } catch (...) {
    Stop();
    throw;
  }
}

TImportAhead::~TImportAhead() { Stop(); }

void TImportAhead::Stop() {
  {
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FChanged.notify_all();
  for (std::thread& t : FThreads)
    if (t.joinable()) t.join();
  FThreads.clear();
}

void TImportAhead::Reader() {
  for (int64_t sequence = 0;; ++sequence) {
    TSlot& slot = SlotOf(sequence);
    {
      std::unique_lock lock(FMutex);
      FChanged.wait(lock, [&] { return FStop || slot.State == Free; });
      if (FStop) return;
    }
    bool more = false;
    try {
      more = FStages.Read(*slot.Record, static_cast<int32_t>(sequence + 1));
    } catch (...) {
      more = false;  // a file that cannot be read on ends the import as its end would
    }
    {
      std::lock_guard lock(FMutex);
      if (more) {
        slot.State = Read;
        FRead = sequence + 1;
      }
      if (!more || slot.Record->EndsFile) FEnd = FRead;
    }
    FChanged.notify_all();
    if (!more || slot.Record->EndsFile) return;
  }
}

void TImportAhead::Indexer() {
  const std::unique_ptr<TEditedMolecule> aux = FStages.NewAux();
  for (;;) {
    TSlot* slot = nullptr;
    {
      std::unique_lock lock(FMutex);
      FChanged.wait(lock, [&] { return FStop || FIndexNext < FRead || (FEnd >= 0 && FIndexNext >= FEnd); });
      if (FStop || FIndexNext >= FRead) return;
      slot = &SlotOf(FIndexNext++);
      slot->State = Indexing;
    }
    FStages.Index(*slot->Record, *aux);
    {
      std::lock_guard lock(FMutex);
      slot->State = Indexed;
    }
    FChanged.notify_all();
  }
}

void TImportAhead::DropPool(const AnsiString& Why) {
  FPool.reset();
  if (FStages.PoolFailed) FStages.PoolFailed(Why);
}

void TImportAhead::SubmitReady() {
  for (;;) {
    TSlot* slot = nullptr;
    {
      std::lock_guard lock(FMutex);
      if (FSubmit >= FRead || FSubmit >= FTake + static_cast<int64_t>(FSlots.size())) return;
      slot = &SlotOf(FSubmit);
      if (slot->State != Indexed) return;
    }
    ++FSubmit;
    if (!FPool || !FStages.WantsKeys(*slot->Record)) continue;
    try {
      FPool->Submit(slot->Record->Molfile);
      slot->Submitted = true;
    } catch (const EInChIKeyWorkerError& e) {
      DropPool(e.Message());
    }
  }
}

void TImportAhead::TakeKeys(TSlot& Slot) {
  if (!Slot.Submitted) return;
  Slot.Submitted = false;
  if (!FPool) return;
  TWorkerStructureKeys keys;
  try {
    keys = FPool->Take();
  } catch (const EInChIKeyWorkerError& e) {
    DropPool(e.Message());
    return;
  }
  // A text the worker could not read leaves the keys to this process, from the molecule itself.
  if (!keys.Made) return;
  TDrawMolecule& mol = *Slot.Record->Source->EntryContent(0)->FMolecule;
  mol.SetinChIKey(keys.Key);
  TStringList fragments;
  for (const AnsiString& key : keys.Fragments) fragments.Add(key);
  mol.setFragments(&fragments);
  Slot.Record->KeysMade = true;
}

TSDRecord* TImportAhead::Next() {
  TSlot& slot = SlotOf(FTake);
  for (;;) {
    SubmitReady();
    std::unique_lock lock(FMutex);
    if (FTake < FRead && slot.State == Indexed) break;
    if (FEnd >= 0 && FTake >= FEnd) return nullptr;
    if (!FChanged.wait_for(lock, kWaitStep, [&] {
          return (FTake < FRead && slot.State == Indexed) || (FEnd >= 0 && FTake >= FEnd);
        })) {
      lock.unlock();
      if (FStages.Waiting) FStages.Waiting();
    }
  }
  SubmitReady();
  TakeKeys(slot);
  return slot.Record.get();
}

void TImportAhead::Done() {
  {
    std::lock_guard lock(FMutex);
    SlotOf(FTake).State = Free;
    ++FTake;
  }
  FChanged.notify_all();
}
