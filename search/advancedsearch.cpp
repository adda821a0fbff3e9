#include "search/advancedsearch.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <numeric>

#include "core/undef.h"
#include "engine/indexmanager.h"
#include "engine/indexquery.h"
#include "engine/indexrecordtest.h"
#include "engine/readahead.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/mainqueue.h"
#include "platform/rtl/stringlist.h"
#include "plugins/searchcontrol.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "search/labelsearch.h"
#include "search/recordsource.h"
#include "search/searchobject.h"
#include "search/searchworkers.h"
#include "search/structuresearch.h"

namespace {

// Threads add to the shared counters in batches, so that they do not all fight over one cache line.
constexpr int32_t CounterBatch = 256;
// Positions a thread takes at a time: few enough to even out the threads' ends, many enough that
// the threads seldom write hit bits in one cache line.
constexpr int64_t RunLength = 256;

int64_t NanosecondsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - Start)
      .count();
}

double NowInDays() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
}

}  // namespace

TAdvancedSearchObject::TAdvancedSearchObject(const TSearchRecordSource& Records,
                                             std::vector<std::unique_ptr<TSearchObject>> SearchObjects,
                                             std::vector<int32_t> SetList, int32_t NTotalPhysical,
                                             TSearchControl* CustomDataSearch, int32_t FieldNumber,
                                             int32_t TableIndex, bool TestOpen, bool IsAccumulate)
    : FRecords(Records),
      FCustomDataSearch(CustomDataSearch),
      FSearchObjects(std::move(SearchObjects)),
      FSetList(std::move(SetList)),
      FFieldNumber(FieldNumber),
      FTableIndex(TableIndex),
      FTestOpen(TestOpen),
      FIsAccumulate(IsAccumulate) {
  if (FSearchObjects.size() > static_cast<size_t>(MaxThreads)) FSearchObjects.resize(MaxThreads);
  FMarkWords =
      static_cast<size_t>(std::max<int64_t>(NTotalPhysical, static_cast<int64_t>(FSetList.size()))) / 32 + 1;
  FMarks = std::make_unique<std::atomic<uint32_t>[]>(FMarkWords);
  for (size_t w = 0; w < FMarkWords; ++w) FMarks[w].store(0, std::memory_order_relaxed);
  // A list in physical order, the usual case, is its own order: listing its positions would cost
  // more than the search of a rare query.
  if (!std::is_sorted(FSetList.begin(), FSetList.end())) {
    FSetEnumerator.resize(FSetList.size());
    std::iota(FSetEnumerator.begin(), FSetEnumerator.end(), 0);
    std::stable_sort(FSetEnumerator.begin(), FSetEnumerator.end(), [this](int32_t a, int32_t b) {
      return FSetList[static_cast<size_t>(a)] < FSetList[static_cast<size_t>(b)];
    });
  }
}

TAdvancedSearchObject::~TAdvancedSearchObject() {
  {
    std::lock_guard lock(FThreadListLock);
    StopTasks();
  }
  WaitForTasks();
  if (FLibHandler != nullptr) FreeLibrary(FLibHandler);
}

int32_t TAdvancedSearchObject::GetNProcessors() const {
  if (FNProcessors > 0) return std::min(FNProcessors, MaxThreads);
  return AvailableProcessors();
}

int32_t TAdvancedSearchObject::AvailableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int32_t n = 0;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) n = CPU_COUNT(&set);
  return std::clamp(n, 1, MaxThreads);
}

bool TAdvancedSearchObject::SearchContinue() const {
  return FUnfinished > 0;
}

bool TAdvancedSearchObject::IsMarked(int32_t Position) const {
  if (Position < 0 || static_cast<size_t>(Position) / 32 >= FMarkWords) return false;
  return (FMarks[static_cast<size_t>(Position) / 32].load(std::memory_order_relaxed) >> (Position % 32)) & 1u;
}

int32_t TAdvancedSearchObject::NAccumulated() const {
  std::lock_guard lock(FPairLock);
  return static_cast<int32_t>(FRFList.size());
}

TSearchObject* TAdvancedSearchObject::GetSearchObject(int32_t Index) const {
  if (Index < 0 || static_cast<size_t>(Index) >= FSearchObjects.size()) return nullptr;
  return FSearchObjects[static_cast<size_t>(Index)].get();
}

void TAdvancedSearchObject::StartSearch() {
  std::lock_guard lock(FThreadListLock);
  if (FUnfinished > 0) return;
  FStop = false;
  FPriority = tpNormal;
  FCurrentRecord = 0;
  FNFound = 0;
  {
    std::lock_guard pairs(FPairLock);
    FRFList.clear();
    FEntryNList.clear();
  }
  FSearchEndCode = 0;
  FAllDone = false;
  FSearchTime = NowInDays();
  FReadNs = 0;
  FTestNs = 0;
  FRecordsRead = 0;
  const TSearchObject* first = GetSearchObject(0);
  const bool oneThread =
      first != nullptr && (first->Kind() == TSearchKind::Label || first->Kind() == TSearchKind::Calculated);
  std::vector<TSearchSlice> slices = SearchSlices(DatabaseSize(), GetNProcessors(), oneThread);
  // Every slice's thread would test its records with an object of its own; a slice without one only
  // counts its records, which no answer of the index alone may change.
  bool everySliceTests = FFieldNumber >= 0;
  for (size_t k = 0; k < slices.size(); ++k)
    everySliceTests = everySliceTests && GetSearchObject(static_cast<int32_t>(k)) != nullptr;
  IndexPass(everySliceTests);
  // The plug-in's library stays loaded for the whole search, whatever its control does meanwhile;
  // its name is the absolute path that the plug-in registry recorded.
  if (FCustomDataSearch != nullptr && FLibHandler == nullptr)
    FLibHandler = LoadLibrary(FCustomDataSearch->DLLName());
  FSlices.clear();
  if (FIndexAnswers) {
    AnswerFromIndex();
    return;
  }
  FSlices = std::move(slices);
  FCursors = std::make_unique<TSliceCursor[]>(FSlices.size());
  for (size_t k = 0; k < FSlices.size(); ++k) {
    FCursors[k].Next.store(FSlices[k].StartIndex, std::memory_order_relaxed);
    FCursors[k].End = FSlices[k].EndIndex;
  }
  FUnfinished = static_cast<int32_t>(FSlices.size());
  for (size_t k = 0; k < FSlices.size(); ++k)
    TSearchWorkers::Shared().Post(this, [this, k](TThread& worker) { RunSlice(k, worker); });
}

void TAdvancedSearchObject::IndexPass(bool MayAnswer) {
  FIndexSearchType = 0;
  FIndexTest.reset();
  FIndexResult.clear();
  FIndexRecords.clear();
  FIndexAnswers = false;
  const TSearchObject* object = GetSearchObject(0);
  if (object == nullptr) {
    FTestRead = true;
    return;
  }
  const TSearchKind kind = object->Kind();
  const auto* exact =
      kind == TSearchKind::ExactStructure ? static_cast<const TExactStructureSearch*>(object) : nullptr;
  TIndexQuery query;
  object->FillIndexQuery(query);
  float from = 0, to = 0;
  int32_t type = 0;
  // While the database loads, its loader is still building the index.
  TIndexManager* index = FRecords.IsLoadState() ? nullptr : FRecords.IndexManager();
  if (index != nullptr && FFieldNumber >= 0 && index->GetIsIndexField(FFieldNumber)) {
    type = 1;
    if (query.Kind == TIndexQueryKind::String && (query.CaseSensitive || query.PhraseBegin)) type = 0;
    if (FFieldNumber == 0) {
      if (kind == TSearchKind::Substructure) {
        type = 2;
      } else if (kind == TSearchKind::SimilarStructure) {
        type = 3;
        from = static_cast<const TSimilarStructureSearch*>(object)->MinSimilarity();
        to = 100;
      } else if (kind != TSearchKind::ExactStructure) {
        type = 0;
      }
    }
    if (exact != nullptr && exact->SaltPartKind() != 0) type = 0;
  }
  if (index != nullptr && FFieldNumber == 2 && index->GetIsIndexField(0) && kind == TSearchKind::Number) {
    type = 1;
    from = query.MinValue;
    to = query.MaxValue;
  }
  // The value index answers keys, numbers and texts only; any other query would find nothing there.
  if (type == 1 && query.Kind != TIndexQueryKind::ExactStructure && query.Kind != TIndexQueryKind::Number &&
      query.Kind != TIndexQueryKind::String)
    type = 0;
  FIndexSearchType = type;
  // The value index is the final answer, except where the record itself must be compared.
  FTestRead = type != 1;
  if (exact != nullptr && exact->SaltPartKind() != 0) FTestOpen = true;
  if (exact != nullptr && (exact->TautomerKind() > 0 || exact->StereoKind() >= 0))
    FTestRead = FTestOpen = true;
  if (kind == TSearchKind::Calculated) FTestOpen = true;

  // A pass that judges each record by its own stored values is left to the threads, record by record.
  if (type != 0) FIndexTest = index->RecordTest(query, type, FFieldNumber, from, to);
  if (type == 0 || FIndexTest) return;
  // A lookup that is the final answer is the list of its records: the search needs no thread.
  FIndexAnswers = MayAnswer && !FTestRead && kind != TSearchKind::Label;
  if (FIndexAnswers)
    FIndexRecords = index->LookupRecords(query, FFieldNumber);
  else
    index->Search(query, FIndexResult, type, FFieldNumber, from, to);
}

bool TAdvancedSearchObject::CollectsPairs() const {
  const TFullDBContent* fields = FRecords.FieldList();
  if (!FIsAccumulate || FFieldNumber < 0 || fields == nullptr || FFieldNumber >= fields->Count())
    return false;
  const int32_t type = fields->GetItem(FFieldNumber)->FieldType;
  return type == ftv::Structure || type == ftv::ChemStructure || type == ftv::Real ||
         type == ftv::RealUnits || type == ftv::Integer;
}

void TAdvancedSearchObject::AnswerFromIndex() {
  const bool collect = CollectsPairs();
  int32_t found = 0;
  // The positions of each record found, in ascending record order, as the threads visit them.
  const auto mark = [&](int32_t Position) {
    FMarks[static_cast<size_t>(Position) / 32].fetch_or(1u << (Position % 32), std::memory_order_relaxed);
    ++found;
    if (!collect) return;
    FEntryNList.push_back(FSetList[static_cast<size_t>(Position)]);
    FRFList.push_back(UndefReal);
  };
  {
    std::lock_guard lock(FPairLock);
    if (FSetEnumerator.empty()) {
      for (const int32_t r : FIndexRecords) {
        const auto [from, to] = std::equal_range(FSetList.begin(), FSetList.end(), r);
        for (auto p = from; p != to; ++p) mark(static_cast<int32_t>(p - FSetList.begin()));
      }
    } else {
      const auto below = [this](int32_t Position, int32_t R) {
        return FSetList[static_cast<size_t>(Position)] < R;
      };
      for (const int32_t r : FIndexRecords)
        for (auto p = std::lower_bound(FSetEnumerator.begin(), FSetEnumerator.end(), r, below);
             p != FSetEnumerator.end() && FSetList[static_cast<size_t>(*p)] == r; ++p)
          mark(*p);
    }
  }
  FCurrentRecord = DatabaseSize();
  FNFound = found;
  EndTasks(0);
}

TAdvancedSearchObject::TSliceCursor* TAdvancedSearchObject::BusiestSlice() const {
  TSliceCursor* busiest = nullptr;
  int64_t most = 0;
  for (size_t k = 0; k < FSlices.size(); ++k) {
    TSliceCursor& c = FCursors[k];
    const int64_t left = c.End - c.Next.load(std::memory_order_relaxed) + 1;
    if (left > most) {
      most = left;
      busiest = &c;
    }
  }
  return busiest;
}

void TAdvancedSearchObject::SetPriority(int32_t TP) {
  static constexpr TThreadPriority levels[] = {tpHigher, tpNormal, tpLower, tpLowest, tpIdle};
  const TThreadPriority p = TP >= 0 && TP < 5 ? levels[TP] : tpLower;
  std::lock_guard lock(FThreadListLock);
  FPriority = p;
  for (TThread* t : FRunning) t->SetPriority(p);
}

void TAdvancedSearchObject::CancelSearch() {
  {
    std::lock_guard lock(FThreadListLock);
    if (FUnfinished > 0) FSearchEndCode = 1;
    StopTasks();
    if (FUnfinished == 0) FAllDone = true;
  }
  WaitForTasks();
}

void TAdvancedSearchObject::StopTasks() {
  FStop = true;
  if (FUnfinished > 0) EndTasks(static_cast<int32_t>(TSearchWorkers::Shared().Withdraw(this)));
}

void TAdvancedSearchObject::WaitForTasks() {
  // A worker reading while the database loads waits in Synchronize for the main thread: waiting
  // there runs the synchronized calls, and the last task's end wakes the wait.
  if (IsMainThread()) {
    const auto ended = [this] { return FUnfinished == 0; };
    while (!ended()) RunMainThreadWork(true, std::chrono::milliseconds(100), ended);
    // The last task may still hold the lock it ended the search under.
    std::lock_guard lock(FThreadListLock);
  } else {
    std::unique_lock lock(FThreadListLock);
    FTasksEnded.wait(lock, [this] { return FUnfinished == 0; });
  }
}

void TAdvancedSearchObject::RunSlice(size_t Slice, TThread& Worker) {
  {
    std::lock_guard lock(FThreadListLock);
    FRunning.push_back(&Worker);
    if (FPriority != tpNormal) Worker.SetPriority(FPriority);
  }
  // The driver learns of the task's end also when a read or a test fails on it.
  try {
    if (!FStop) SearchSlice(Slice, GetSearchObject(static_cast<int32_t>(Slice)));
  } catch (...) {
  }
  bool ended = false;
  {
    std::lock_guard lock(FThreadListLock);
    std::erase(FRunning, &Worker);
    int32_t tasks = 1;
    // Every position is taken: the tasks not begun would find nothing.
    if (FUnfinished > 1 && (FStop || BusiestSlice() == nullptr))
      tasks += static_cast<int32_t>(TSearchWorkers::Shared().Withdraw(this));
    ended = EndTasks(tasks);
  }
  // Nothing of the driver after this: a waiting owner may delete it as soon as the lock is free.
  if (ended) NudgeMainThread();
}

bool TAdvancedSearchObject::EndTasks(int32_t Tasks) {
  const int32_t left = FUnfinished - Tasks;
  if (left == 0) {
    FSearchTime = NowInDays() - FSearchTime;
    SortPairs();
    FAllDone = true;
  }
  // Last: a reader that sees no task left finds the search ended.
  FUnfinished = left;
  if (left == 0) FTasksEnded.notify_all();
  return left == 0;
}

void TAdvancedSearchObject::SortPairs() {
  std::lock_guard lock(FPairLock);
  const size_t n = FRFList.size();
  if (n == 0 || FEntryNList.size() != n) return;
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  // Undefined likeness first, then ascending; equal values by record number, so that the order
  // does not depend on which thread ended first.
  std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    const bool ua = IsUndefReal(FRFList[a]), ub = IsUndefReal(FRFList[b]);
    if (ua != ub) return ua;
    if (!ua && FRFList[a] != FRFList[b]) return FRFList[a] < FRFList[b];
    return FEntryNList[a] < FEntryNList[b];
  });
  std::vector<float> rf(n);
  std::vector<int32_t> en(n);
  for (size_t k = 0; k < n; ++k) {
    rf[k] = FRFList[order[k]];
    en[k] = FEntryNList[order[k]];
  }
  FRFList.swap(rf);
  FEntryNList.swap(en);
}

void TAdvancedSearchObject::SearchSlice(size_t Slice, TSearchObject* SearchObject) {
  const TSearchRecordSource& records = FRecords;
  int F = -1;
  int32_t eLast = -1;
  TFullEntryContent content(records.FieldList(), nullptr, 0, 0);
  std::vector<int32_t> entries;
  std::vector<float> rFactors;
  const bool collect = CollectsPairs();
  const bool connect = SearchObject == nullptr || SearchObject->NeedsStructureConnections();
  int32_t visited = 0, found = 0;
  int64_t readNs = 0, testNs = 0, reads = 0;
  // Most positions of a rare query end at the index pass: the tables are read through locals, so
  // that the loop's atomic operations do not load them again from the driver at every position.
  const bool indexed = FIndexSearchType != 0, testRead = FTestRead;
  const TIndexRecordTest* const indexTest = FIndexTest.get();
  const int32_t indexTestCount = indexTest != nullptr ? indexTest->Count() : 0;
  const std::vector<bool>& indexResult = FIndexResult;
  const size_t indexBits = indexResult.size();
  const int32_t* const enumerator = FSetEnumerator.empty() ? nullptr : FSetEnumerator.data();
  const int32_t* const setList = FSetList.data();
  // Whether the index pass lets record RecordNo through. A record the index does not know of is left
  // to the test, never taken as a hit unread.
  const auto indexPasses = [&](int32_t RecordNo) {
    if (!indexed) return true;
    if (indexTest != nullptr)
      return RecordNo >= 1 && RecordNo <= indexTestCount ? indexTest->Passes(RecordNo) : testRead;
    const auto bit = static_cast<size_t>(RecordNo) - 1;
    return RecordNo >= 1 && bit < indexBits ? indexResult[bit] : testRead;
  };
  const bool tests = SearchObject != nullptr && FFieldNumber >= 0;
  const auto recordAt = [&](int64_t Q) { return setList[enumerator != nullptr ? enumerator[Q - 1] : Q - 1]; };
  // The records of a run that the index pass lets through are read ahead together; their numbers
  // ascend with the positions.
  TQuickReadAhead ahead;
  std::vector<int32_t> expected;
  const auto expectRun = [&](int64_t From, int64_t To) {
    expected.clear();
    for (int64_t q = From; q <= To; ++q)
      if (const int32_t r = recordAt(q); indexPasses(r)) expected.push_back(r);
    ahead.Expect(expected.data(), expected.size());
  };
  // The next position to test: runs of the own slice, then runs of the busiest; 0 when none is left.
  TSliceCursor* cursor = &FCursors[Slice];
  int64_t next = 0, runEnd = -1;
  const auto take = [&] {
    if (next <= runEnd) return static_cast<int32_t>(next++);
    for (; cursor != nullptr; cursor = BusiestSlice()) {
      next = cursor->Next.fetch_add(RunLength, std::memory_order_relaxed);
      if (next > cursor->End) continue;
      runEnd = std::min(next + RunLength - 1, cursor->End);
      if (tests && testRead) expectRun(next, runEnd);
      return static_cast<int32_t>(next++);
    }
    return 0;
  };
  for (int32_t q = take(); q != 0; q = take()) {
    const int32_t position = enumerator != nullptr ? enumerator[q - 1] : q - 1;
    const int32_t recordNo = setList[position];
    if (++visited == CounterBatch) {
      FCurrentRecord += visited;
      visited = 0;
    }
    if (tests && indexPasses(recordNo)) {
      bool pass = true;
      float rFactor = UndefReal;
      if (FTestRead) {
        const auto start = std::chrono::steady_clock::now();
        bool read = false;
        if (records.IsLoadState())
          TThread::Synchronize(nullptr, [&] {
            read = records.Read(content, F, recordNo, eLast, FTestOpen, connect, FTableIndex);
          });
        else
          read = records.ReadExpected(ahead, content, F, recordNo, eLast, FTestOpen, connect, FTableIndex);
        const auto tested = std::chrono::steady_clock::now();
        readNs += std::chrono::duration_cast<std::chrono::nanoseconds>(tested - start).count();
        ++reads;
        pass = read && SearchObject->ExecuteSearch(content, FFieldNumber, rFactor);
        testNs += NanosecondsSince(tested);
      }
      if (pass) {
        FMarks[static_cast<size_t>(position) / 32].fetch_or(1u << (position % 32), std::memory_order_relaxed);
        if (++found == CounterBatch) {
          FNFound += found;
          found = 0;
        }
        if (SearchObject->Kind() == TSearchKind::Label) {
          AddHistogramRow(recordNo, SearchObject);
        } else if (collect) {
          entries.push_back(recordNo);
          rFactors.push_back(rFactor);
        }
      }
    }
    if (FStop.load(std::memory_order_relaxed)) break;
  }
  FCurrentRecord += visited;
  FNFound += found;
  FReadNs += readNs;
  FTestNs += testNs;
  FRecordsRead += reads;
  records.Close(F, eLast);
  if (!entries.empty()) {
    std::lock_guard lock(FPairLock);
    FRFList.insert(FRFList.end(), rFactors.begin(), rFactors.end());
    FEntryNList.insert(FEntryNList.end(), entries.begin(), entries.end());
  }
}

void TAdvancedSearchObject::SetHistogramLists(std::vector<THistogramRow>* HistoDataList,
                                              TStringList* HistoStringList, TObject* SearchMDIChild) {
  FHistoDataList = HistoDataList;
  FHistoStringList = HistoStringList;
  FSearchMDIChild = SearchMDIChild;
}

void TAdvancedSearchObject::AddHistogramRow(int32_t RecordNo, const TSearchObject* SearchObject) {
  const auto* label = dynamic_cast<const TLabelSearch*>(SearchObject);
  if (label == nullptr || FHistoDataList == nullptr || FHistoStringList == nullptr ||
      FHistoDataList->size() >= MaxHistogramRows)
    return;
  THistogramRow row;
  row.AtomNumbers[0] = static_cast<uint16_t>(label->AtomNumber());
  row.RecordNo = RecordNo;
  row.DocumentWindow = FSearchMDIChild;
  row.Row = static_cast<uint16_t>(label->RowNumber());
  row.FieldNumber = static_cast<uint16_t>(FFieldNumber);
  row.Value = label->RealValue();
  FHistoDataList->push_back(row);
  FHistoStringList->Add(label->StringValue());
}
