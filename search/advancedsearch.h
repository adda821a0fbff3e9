#pragma once
// The search driver: runs the search objects of one query over one record set, split into
// contiguous slices of ascending record numbers, one worker thread a slice (the program's search
// workers, kept between searches). A thread takes its
// slice in runs from the front; once it is through, it takes runs from the front of the slice with
// the most positions left, so that a thread the machine slows down leaves its work to the others.
// Hits are bits over the positions of the record set; on request the (record number, RFactor)
// pairs of the hits are collected and sorted by RFactor when the last thread ends.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtl/threads.h"
#include "platform/rtl/types.h"
#include "search/histogramrow.h"
#include "search/searchslices.h"

class TIndexRecordTest;
class TSearchControl;
class TSearchObject;
class TSearchRecordSource;
class TStringList;

class TAdvancedSearchObject : public TObject {
 public:
  static constexpr int32_t MaxThreads = 1024;

  // SearchObjects: one for each possible thread (slot k serves thread k; a missing one makes its
  // thread only count records). SetList: the record numbers in display order, taken over by the
  // driver (move it in when the caller keeps no use for it). NTotalPhysical: the
  // database's record count, which sizes the hit bits. CustomDataSearch: the search plug-in of the
  // query, or nil.
  TAdvancedSearchObject(const TSearchRecordSource& Records,
                        std::vector<std::unique_ptr<TSearchObject>> SearchObjects,
                        std::vector<int32_t> SetList, int32_t NTotalPhysical,
                        TSearchControl* CustomDataSearch, int32_t FieldNumber, int32_t TableIndex,
                        bool TestOpen, bool IsAccumulate);
  // Waits for every task on the workers (none outlives its driver), then lets the plug-in's library go.
  ~TAdvancedSearchObject() override;
  TAdvancedSearchObject(const TAdvancedSearchObject&) = delete;
  TAdvancedSearchObject& operator=(const TAdvancedSearchObject&) = delete;

  // The histogram lists of a label search, which belong to the query form and are kept across
  // databases, and the document window searched: each hit appends its row and, at the same index,
  // its string value, while the rows number fewer than MaxHistogramRows. Set before the start.
  void SetHistogramLists(std::vector<THistogramRow>* HistoDataList, TStringList* HistoStringList,
                         TObject* SearchMDIChild);

  // Runs the index pass and starts the threads; nothing while threads of this driver still run.
  void StartSearch();
  // The priority slider's level: 0 higher, 1 normal, 2 lower, 3 lowest, 4 idle, else lower.
  void SetPriority(int32_t TP);
  // Asks every running thread to stop after its current record and waits for them, running the
  // main thread's pending synchronized calls meanwhile (a worker may wait in one for its read).
  void CancelSearch();

  // The number of processors the search uses: the injected count when positive, else the CPUs this
  // process may run on; at most 1024.
  int32_t GetNProcessors() const;
  // The CPUs this process may run on, at most 1024.
  static int32_t AvailableProcessors();
  void SetNProcessors(int32_t Value) { FNProcessors = Value; }

  bool SearchContinue() const;
  bool IsAccumulate() const { return FIsAccumulate; }
  bool AllDone() const { return FAllDone; }
  int32_t SearchEndCode() const { return FSearchEndCode; }
  // Read for display: threads add to them in batches; exact once the search has ended.
  int32_t CurrentRecord() const { return FCurrentRecord; }
  int32_t NFound() const { return FNFound; }
  int32_t DatabaseSize() const { return static_cast<int32_t>(FSetList.size()); }
  const std::vector<int32_t>& SetList() const { return FSetList; }
  // Whether position Position (from 0) of the record set is a hit.
  bool IsMarked(int32_t Position) const;
  // The collected pairs, sorted once the search has ended.
  const std::vector<float>& RFList() const { return FRFList; }
  const std::vector<int32_t>& EntryNList() const { return FEntryNList; }
  int32_t NAccumulated() const;
  TSearchObject* GetSearchObject(int32_t Index) const;
  // The slices the threads of the last start searched; none when the index answered alone.
  const std::vector<TSearchSlice>& Slices() const { return FSlices; }
  // The index pass of the last start: 0 none, 1 value index, 2 substructure screens, 3 similarity
  // prefilter.
  int32_t IndexSearchType() const { return FIndexSearchType; }
  // The search's duration in days, once the last thread has ended.
  double SearchTime() const { return FSearchTime; }
  // For the benchmark: the time spent reading records and testing them (summed over threads, in
  // nanoseconds), and the records read.
  int64_t ReadNanoseconds() const { return FReadNs; }
  int64_t TestNanoseconds() const { return FTestNs; }
  int64_t RecordsRead() const { return FRecordsRead; }

 private:
  // Slice Slice's task on worker Worker: the slice's positions, then what other slices have left.
  void RunSlice(size_t Slice, TThread& Worker);
  void SearchSlice(size_t Slice, TSearchObject* SearchObject);
  // Appends the histogram row of a label-search hit on record RecordNo.
  void AddHistogramRow(int32_t RecordNo, const TSearchObject* SearchObject);
  // Asks the running tasks to stop after their current records and drops those not begun. Under
  // FThreadListLock.
  void StopTasks();
  // Counts Tasks tasks ended (run or dropped); the last ends the search, and true. Under
  // FThreadListLock.
  bool EndTasks(int32_t Tasks);
  // Waits for every task of this driver to end.
  void WaitForTasks();
  void SortPairs();
  // Chooses and runs the index pass and sets the reading rules from the first search object.
  // MayAnswer: every slice has a search object, so that a lookup that is the final answer may answer
  // the search alone (FIndexAnswers).
  void IndexPass(bool MayAnswer);
  // Marks the positions of the records the lookup found, collects their pairs and ends the search,
  // as the threads would have.
  void AnswerFromIndex();
  // Whether hits collect (record number, RFactor) pairs: on request, for structure and number fields.
  bool CollectsPairs() const;

  // The next position of a slice that no thread has taken yet, and the slice's last.
  struct alignas(64) TSliceCursor {
    std::atomic<int64_t> Next{1};
    int64_t End = 0;
  };
  // The slice with the most positions not taken yet; nil when every slice is taken.
  TSliceCursor* BusiestSlice() const;

  const TSearchRecordSource& FRecords;
  TSearchControl* FCustomDataSearch;
  // The search plug-in's library, held from the start of the search to the driver's end.
  void* FLibHandler = nullptr;
  std::vector<std::unique_ptr<TSearchObject>> FSearchObjects;
  std::vector<int32_t> FSetList;
  // Positions of FSetList ordered so that their record numbers ascend; empty when FSetList ascends
  // already, position k - 1 then being the k-th.
  std::vector<int32_t> FSetEnumerator;
  std::unique_ptr<std::atomic<uint32_t>[]> FMarks;
  size_t FMarkWords = 0;
  int32_t FFieldNumber;
  int32_t FTableIndex;
  bool FTestOpen;
  bool FIsAccumulate;
  // Records must be read and tested; false when the index pass gives the final answer.
  bool FTestRead = true;
  int32_t FNProcessors = 0;
  int32_t FIndexSearchType = 0;
  // The index pass that ran: a test the threads ask for each record they reach, or else bit r - 1
  // for record r.
  std::unique_ptr<TIndexRecordTest> FIndexTest;
  std::vector<bool> FIndexResult;
  // The lookup answered the search alone: the records it found, ascending.
  bool FIndexAnswers = false;
  std::vector<int32_t> FIndexRecords;

  std::atomic<int32_t> FCurrentRecord{0};
  std::atomic<int32_t> FNFound{0};
  std::atomic<bool> FAllDone{false};
  std::atomic<int32_t> FSearchEndCode{0};
  double FSearchTime = 0;
  std::atomic<int64_t> FReadNs{0}, FTestNs{0}, FRecordsRead{0};

  // Guards FRunning, FPriority and the end of the search.
  mutable std::mutex FThreadListLock;
  std::condition_variable FTasksEnded;
  // The tasks posted and not ended yet (changed under the lock).
  std::atomic<int32_t> FUnfinished{0};
  std::atomic<bool> FStop{false};
  // The workers running tasks of this driver, and the priority they run at.
  std::vector<TThread*> FRunning;
  TThreadPriority FPriority = tpNormal;
  std::vector<TSearchSlice> FSlices;
  std::unique_ptr<TSliceCursor[]> FCursors;
  // Guards the collected pairs.
  mutable std::mutex FPairLock;
  std::vector<float> FRFList;
  std::vector<int32_t> FEntryNList;
  // Label search: appended to by its single thread only.
  std::vector<THistogramRow>* FHistoDataList = nullptr;
  TStringList* FHistoStringList = nullptr;
  TObject* FSearchMDIChild = nullptr;
};
