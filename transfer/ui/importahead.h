#pragma once
// The SD import's records read and prepared ahead of the one being stored: one thread reads the
// file record by record, other threads compute the structures' codes and screens, one more hands
// their molfiles to a pool of worker processes that make the structure keys, and the calling
// thread takes the records in file order, each with everything the sequential import would have
// computed for it at that point.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rtl/types.h"
#include "transfer/ui/sdrecordreader.h"

class TEditedMolecule;
class TInChIKeyPool;

class TImportAhead {
 public:
  // Read fills a record (false at the file's end), Index computes its codes and screens with the
  // thread's own molecule (a failure is a bad record). Threads index threads (at least one);
  // Pool, when given, makes the keys of records whose structure wants them (WantsKeys).
  struct TStages {
    std::function<std::unique_ptr<TSDRecord>()> NewRecord;
    std::function<bool(TSDRecord&, int32_t Number)> Read;
    std::function<std::unique_ptr<TEditedMolecule>()> NewAux;
    std::function<void(TSDRecord&, TEditedMolecule&)> Index;
    std::function<bool(const TSDRecord&)> WantsKeys;
    // A key worker failed: its text, told on the calling thread; the keys are made in this process
    // from then on.
    std::function<void(const AnsiString&)> PoolFailed;
    // Called while the calling thread waits, so that its windows stay responsive.
    std::function<void()> Waiting;
  };
  TImportAhead(TStages Stages, int Threads, std::unique_ptr<TInChIKeyPool> Pool);
  // Stops the threads and waits for them.
  ~TImportAhead();
  TImportAhead(const TImportAhead&) = delete;
  TImportAhead& operator=(const TImportAhead&) = delete;

  // The next record in file order, prepared; null after the last. Valid until Done.
  TSDRecord* Next();
  void Done();

 private:
  enum TState { Free, Read, Indexing, Indexed, Keyed };
  struct TSlot {
    std::unique_ptr<TSDRecord> Record;
    TState State = Free;
    bool Submitted = false;
  };
  TSlot& SlotOf(int64_t Sequence) { return FSlots[static_cast<size_t>(Sequence % static_cast<int64_t>(FSlots.size()))]; }
  void Stop();
  void Reader();
  void Indexer();
  void Keyer();
  void TakeKeys(TSlot& Slot);
  void DropPool(const AnsiString& Why);

  TStages FStages;
  std::unique_ptr<TInChIKeyPool> FPool;
  std::vector<TSlot> FSlots;
  std::mutex FMutex;
  // The reader waits for free slots, the index threads for records read, the key thread for the
  // record it hands on next, the caller for the record it takes next; each is woken only when it
  // waits.
  std::condition_variable FFreed, FReadOne, FIndexedOne, FKeyedOne;
  bool FReaderWaits = false, FKeyerWaits = false, FCallerWaits = false;
  int64_t FRead = 0;        // records read
  int64_t FIndexNext = 0;   // the next record to index
  int64_t FTake = 0;        // the next record handed out
  int64_t FKeyed = 0;       // records with their keys
  int64_t FSubmit = 0;      // the next record whose keys may be asked for (key thread)
  int64_t FEnd = -1;        // the number of records, once the reader is at the end
  bool FStop = false;
  AnsiString FPoolFailure;  // not yet told
  std::vector<std::thread> FThreads;
};

// The stages that read Reader's records and compute their codes and screens (dummy screens with
// DummyScreens), and that want keys made for every record with a structure read.
TImportAhead::TStages SDReadAheadStages(TSDRecordReader& Reader, bool DummyScreens);
