#pragma once
// The fill thread: builds the sort keys of one field for every record (or a list of records) in the
// background, in the fill thread's kind of key (sortkeys.h). It reads into the engine's shared
// record buffer: while it runs the caller keeps the user in a modal dialog, and before using the
// engine again terminates it and waits for its end; FI then tells how many keys are stored, and
// FillSortData continues from there.

#include <atomic>
#include <cstdint>

#include "platform/rtl/threads.h"

class TDBManager;
class TInt32List;

class TFillThread : public TThread {
 public:
  // Starts at once (one step below normal priority) and frees itself when it ends; OnEnd runs on
  // the main thread at its end. SortData: a TSortArray or TNonreallocateSelect; SortedEntries:
  // physical record numbers, nil for every record. Neither is owned.
  TFillThread(TDBManager* Manager, TNotifyEvent OnEnd, bool IsCase, int32_t FieldNumber, TObject* SortData,
              const TInt32List* SortedEntries);

  // Keys stored so far.
  int32_t FI() const { return FI_.load(); }

 protected:
  void Execute() override;

 private:
  void FillData();

  TDBManager* FManager;
  const TInt32List* FSortedEntries;
  TObject* FSortData;
  int32_t FFieldNumber;
  bool FIsCase;
  std::atomic<int32_t> FI_{0};
};
