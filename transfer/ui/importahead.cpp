/*
 * Runs an import as a pipeline over a fixed ring of slots, each holding one reusable record. A
 * slot goes from Free through Read, Indexing and Indexed to Keyed, and Done makes it Free again;
 * whichever thread the state assigns it to works on the record without the lock. FMutex guards the
 * states and the counters that pass between threads. Indexing may finish out of order, but the key
 * thread and the caller go strictly by sequence number, which restores the file order. The caller
 * alternates Next and Done until Next gives null.
 */
#include "transfer/ui/importahead.h"

#include <algorithm>
#include <chrono>

#include "drawing/drawmolecule.h"
#include "drawing/editedmolecule.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "transfer/inchikeypool.h"
#include "transfer/ui/importrun.h"

namespace {

// Records in flight: enough to keep every key worker busy while the calling thread stores.
constexpr size_t kSlots = 2048;
// Requests in each key worker's queue: enough that none idles while the oldest one's keys are
// waited for.
constexpr int64_t kRequestsPerKeyWorker = 64;
// The free slots that wake a waiting reader: it reads on in batches.
constexpr int64_t kReadBatch = 64;
// How often a waiting caller lets its windows work.
constexpr auto kWaitStep = std::chrono::milliseconds(20);

}  // namespace

TImportAhead::TImportAhead(TStages Stages, int Threads, std::unique_ptr<TInChIKeyPool> Pool)
    : FStages(std::move(Stages)), FPool(std::move(Pool)), FSlots(kSlots) {
  // All records are made before any thread starts and are reused afterwards, so the ring never
  // grows while threads hold references into it.
  for (TSlot& slot : FSlots) slot.Record = FStages.NewRecord();
  try {
    FThreads.emplace_back([this] { Reader(); });
    FThreads.emplace_back([this] { Keyer(); });
    for (int i = 0; i < std::max(Threads, 1); ++i) FThreads.emplace_back([this] { Indexer(); });
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, and destroying a
    // joinable std::thread ends the program, so the threads already started are stopped and joined
    // here.
    Stop();
    throw;
  }
}

TImportAhead::~TImportAhead() { Stop(); }

void TImportAhead::Stop() {
  {
    // Setting the flag under the mutex keeps a thread that has just tested its wait condition from
    // missing both the flag and the notification.
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FFreed.notify_all();
  FReadOne.notify_all();
  FIndexedOne.notify_all();
  FKeyedOne.notify_all();
  for (std::thread& t : FThreads)
    if (t.joinable()) t.join();
  FThreads.clear();
}

void TImportAhead::Reader() {
  for (int64_t sequence = 0;; ++sequence) {
    TSlot& slot = SlotOf(sequence);
    {
      std::unique_lock lock(FMutex);
      FReaderWaits = true;
      // Sequence 2048 maps to slot 0 again, so the reader waits here until the caller is done with
      // record 0. This limits how far it can run ahead.
      FFreed.wait(lock, [&] { return FStop || slot.State == Free; });
      FReaderWaits = false;
      if (FStop) return;
    }
    bool more = false;
    try {
      more = FStages.Read(*slot.Record, static_cast<int32_t>(sequence + 1));
    } catch (...) {
      more = false;  // a file that cannot be read on ends the import as its end would
    }
    const bool last = !more || slot.Record->EndsFile;
    {
      std::lock_guard lock(FMutex);
      if (more) {
        slot.State = Read;
        FRead = sequence + 1;
      }
      // FEnd is a count, set only once the last record is included: after three records it is 3,
      // whether the third carried EndsFile or a fourth read found nothing.
      if (last) FEnd = FRead;
    }
    if (last) {
      // All waiters are woken, since every index thread has to see the end and leave, not just
      // one.
      FReadOne.notify_all();
      FIndexedOne.notify_all();
      FKeyedOne.notify_all();
      return;
    }
    FReadOne.notify_one();
  }
}

void TImportAhead::Indexer() {
  const std::unique_ptr<TEditedMolecule> aux = FStages.NewAux();
  for (;;) {
    TSlot* slot = nullptr;
    int64_t sequence = 0;
    {
      std::unique_lock lock(FMutex);
      FReadOne.wait(lock, [&] { return FStop || FIndexNext < FRead || (FEnd >= 0 && FIndexNext >= FEnd); });
      if (FStop || FIndexNext >= FRead) return;
      // Taking the number under the lock gives each record to exactly one index thread.
      sequence = FIndexNext++;
      slot = &SlotOf(sequence);
      slot->State = Indexing;
    }
    // Runs unlocked, so several records are indexed at once. Index must not throw, because an
    // exception leaving a thread function ends the program; SDReadAheadStages turns standard
    // exceptions into BadText.
    FStages.Index(*slot->Record, *aux);
    bool wake = false;
    {
      std::lock_guard lock(FMutex);
      slot->State = Indexed;
      // Only the record the key thread would submit next is worth waking it for; later ones
      // finished early are found when their turn comes.
      wake = FKeyerWaits && sequence == FSubmit;
    }
    if (wake) FIndexedOne.notify_one();
  }
}

void TImportAhead::DropPool(const AnsiString& Why) {
  // Needs no lock, as only the key thread uses FPool once the threads run. The failure text does,
  // because Next reads it on the calling thread.
  FPool.reset();
  std::lock_guard lock(FMutex);
  FPoolFailure = Why;
}

void TImportAhead::Keyer() {
  // At most half the ring may be waiting for keys: 4 workers give 256 requests, while 20 would
  // give 1280 and are held to 1024.
  const int64_t poolDepth =
      std::min<int64_t>(static_cast<int64_t>(FSlots.size()) / 2, FPool ? kRequestsPerKeyWorker * FPool->Workers() : 0);
  for (;;) {
    // Records are asked for as soon as they are indexed; the oldest record's keys are taken at
    // once when they are there, otherwise waited for when nothing more can be asked for.
    const int64_t depth = FPool ? poolDepth : 1;
    TSlot* submit = nullptr;
    TSlot* take = nullptr;
    // FKeyed and FSubmit can be read without the lock here because only this thread changes them;
    // it changes them under the lock for the others' sake.
    if (FKeyed < FSubmit && (!SlotOf(FKeyed).Submitted || !FPool || FPool->Ready())) {
      take = &SlotOf(FKeyed);
    } else {
      std::unique_lock lock(FMutex);
      const auto canSubmit = [&] {
        return FSubmit < FRead && FSubmit - FKeyed < depth && SlotOf(FSubmit).State == Indexed;
      };
      const auto done = [&] { return FStop || (FEnd >= 0 && FKeyed >= FEnd); };
      FKeyerWaits = true;
      // With a record already submitted the wait ends at once: another is submitted if possible,
      // else the oldest is taken, and TakeKeys then blocks outside the lock.
      FIndexedOne.wait(lock, [&] { return done() || canSubmit() || FKeyed < FSubmit; });
      FKeyerWaits = false;
      if (done()) return;
      if (canSubmit())
        submit = &SlotOf(FSubmit++);
      else
        take = &SlotOf(FKeyed);
    }
    if (submit) {
      // A record that wants no keys, or whose Submit failed, still counts in FSubmit but keeps
      // Submitted false, so it passes on in its place without an answer being expected.
      if (FPool && FStages.WantsKeys(*submit->Record)) {
        try {
          FPool->Submit(submit->Record->Molfile);
          submit->Submitted = true;
        } catch (const EInChIKeyWorkerError& e) {
          DropPool(e.Message());
        }
      }
      continue;
    }
    TakeKeys(*take);
    bool wake = false;
    {
      std::lock_guard lock(FMutex);
      take->State = Keyed;
      wake = FCallerWaits && FKeyed == FTake;
      ++FKeyed;
    }
    if (wake) FKeyedOne.notify_one();
  }
}

void TImportAhead::TakeKeys(TSlot& Slot) {
  if (!Slot.Submitted) return;
  // Cleared even when the pool is gone, because the slot is reused and a stale flag would claim an
  // answer for its next record.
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
  std::unique_lock lock(FMutex);
  const auto ready = [&] { return (FTake < FKeyed && slot.State == Keyed) || (FEnd >= 0 && FTake >= FEnd); };
  while (!ready()) {
    FCallerWaits = true;
    if (FKeyerWaits) FIndexedOne.notify_one();
    const bool woken = FKeyedOne.wait_for(lock, kWaitStep, ready);
    FCallerWaits = false;
    if (!woken && FStages.Waiting) {
      lock.unlock();
      // Called unlocked, so the other threads go on while the windows work.
      FStages.Waiting();
      lock.lock();
    }
  }
  if (!FPoolFailure.empty() && FStages.PoolFailed) {
    // Moved out and cleared under the lock, then told without it, so each failure is reported once
    // and the handler does not hold up the threads.
    const AnsiString why = std::move(FPoolFailure);
    FPoolFailure.clear();
    lock.unlock();
    FStages.PoolFailed(why);
    lock.lock();
  }
  return slot.State == Keyed && FTake < FKeyed ? slot.Record.get() : nullptr;
}

void TImportAhead::Done() {
  bool wake = false;
  {
    std::lock_guard lock(FMutex);
    SlotOf(FTake).State = Free;
    ++FTake;
    // The reader is woken only when 64 slots are free, that is with at most 1984 of the 2048 in
    // use, instead of once for each record.
    wake = FReaderWaits && static_cast<int64_t>(FSlots.size()) - (FRead - FTake) >= kReadBatch;
  }
  if (wake) FFreed.notify_one();
}

// Reader is captured by reference and used from the reading thread, so it must outlive the
// TImportAhead that gets these stages.
TImportAhead::TStages SDReadAheadStages(TSDRecordReader& Reader, bool DummyScreens) {
  TImportAhead::TStages stages;
  stages.NewRecord = [&Reader] { return Reader.NewRecord(); };
  stages.Read = [&Reader](TSDRecord& r, int32_t n) {
    if (!Reader.More()) return false;
    Reader.Read(r, n, nullptr);
    return true;
  };
  stages.NewAux = [DummyScreens] {
    auto aux = std::make_unique<TEditedMolecule>();
    aux->SetDummyScreens(DummyScreens);
    return aux;
  };
  stages.Index = [](TSDRecord& r, TEditedMolecule& aux) {
    if (!r.BadText.empty()) return;
    try {
      TImportRun::ComputeIndices(*r.Source, aux);
      r.Indexed = true;
    } catch (const std::exception& e) {
      r.BadText = CannotLoadText("number=" + IntToStr(r.Number), AnsiString(e.what()));
    }
  };
  stages.WantsKeys = [](const TSDRecord& r) {
    const TDrawMolecule* mol = r.Source->EntryContent(0)->FMolecule.get();
    // Only an indexed record with at least one atom and a molfile text is worth a request; the
    // others go on without keys.
    return r.Indexed && mol && mol->FAtom->NAtoms() > 0 && !r.Molfile.empty();
  };
  return stages;
}
