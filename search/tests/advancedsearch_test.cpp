// The search driver: slicing, the same hits and pairs on one thread and on many, pair order,
// cancelling (also while reads wait for the main thread), a thread held up leaving its work to the
// others, the threads' priority, the kinds that run on one thread, and the search plug-in's library
// held for the run.
#include "search/advancedsearch.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/undef.h"
#include "platform/rtl/dynlib.h"
#include "plugins/searchcontrol.h"
#include "search/searchslices.h"
#include "search/structuresearch.h"
#include "search/tests/searchdriver.h"

namespace {

// One call of SearchSlices and the slices it must give. Bounds count from 1 and include both ends.
struct TSliceCase {
  const char* Name;
  int32_t Count, Processors;
  bool OneThread;
  std::vector<TSearchSlice> Expected;
};

class SearchSlicesCase : public ::testing::TestWithParam<TSliceCase> {};

TEST_P(SearchSlicesCase, SplitsAsExpected) {
  const TSliceCase& c = GetParam();
  EXPECT_EQ(SearchSlices(c.Count, c.Processors, c.OneThread), c.Expected);
}

// N slices of G records joined end to end: Even(4, 750) gives 1..750, 751..1500, 1501..2250 and
// 2251..3000.
std::vector<TSearchSlice> Even(int32_t N, int32_t G) {
  std::vector<TSearchSlice> s;
  for (int32_t k = 0; k < N; ++k) s.push_back({k * G + 1, (k + 1) * G});
  return s;
}

// The slices must cover all records whatever the rounding: 5000 records in six slices of 833 make
// 4998, so the last slice ends at 5000 and holds 835. An empty slice has its end below its start,
// as {1, 0}, and still counts as a slice.
INSTANTIATE_TEST_SUITE_P(
    Slices, SearchSlicesCase,
    ::testing::Values(
        TSliceCase{"SmallSlicesMerge", 3000, 8, false, Even(4, 750)},
        TSliceCase{"OneSliceAProcessor", 100000, 16, false, Even(16, 6250)},
        TSliceCase{"LastSliceTakesTheRest",
                   5000,
                   8,
                   false,
                   {{1, 833}, {834, 1666}, {1667, 2499}, {2500, 3332}, {3333, 4165}, {4166, 5000}}},
        TSliceCase{"FewerRecordsThanThreadsLeaveAnEmptyFirstSlice", 1, 2, false, {{1, 0}, {1, 1}}},
        TSliceCase{"OneThreadSearch", 100000, 16, true, {{1, 100000}}},
        TSliceCase{"NoProcessorCountsAsOne", 10, 0, false, {{1, 10}}},
        TSliceCase{"NeverMoreThan1024Threads", 10000000, 5000, false,
                   [] {
                     // 1024 slices of 9765 records end at 9999360, so the last end is moved to
                     // take the remaining 640 records as well.
                     auto s = Even(1024, 9765);
                     s.back().EndIndex = 10000000;
                     return s;
                   }()}),
    [](const ::testing::TestParamInfo<TSliceCase>& p) { return std::string(p.param.Name); });

// Takes the run on one processor as the reference and requires the same result from 2, 8 and 16.
// The reference is checked first, because equal but empty or unsorted results would prove nothing.
void ExpectSameOnAllThreadCounts(const TMakeSearch& Make, bool ExpectRFactors) {
  const auto& corpus = Corpus();
  // The set must be large enough to be cut into several slices, since each run in the loop below
  // has to use more than one thread.
  ASSERT_GT(corpus.Structures.size(), 2000u);
  TMemoryRecords records(corpus.Structures);
  const auto set = ShuffledSet(corpus.Structures.size());
  const TRun one = RunSearch(records, set, 1, Make);
  ASSERT_FALSE(one.HitPositions.empty());
  EXPECT_EQ(one.NFound, static_cast<int32_t>(one.HitPositions.size()));
  EXPECT_EQ(one.CurrentRecord, static_cast<int32_t>(set.size()));
  // Pairs: ascending likeness, undefined first.
  EXPECT_EQ(one.Entries.size(), one.HitPositions.size());
  // The comparison puts an undefined value below each defined one and treats two undefined values
  // as equal, so undefined, undefined, 3, 7 counts as sorted.
  EXPECT_TRUE(std::is_sorted(one.RFactors.begin(), one.RFactors.end(), [](float a, float b) {
    return IsUndefReal(a) != IsUndefReal(b) ? IsUndefReal(a) : (!IsUndefReal(a) && a < b);
  }));
  // With the undefined values in front, a defined last value is enough to show that the search
  // delivered likenesses at all.
  if (ExpectRFactors) {
    EXPECT_FALSE(IsUndefReal(one.RFactors.back()));
  }
  // The comparisons are exact, floats included, and cover the order of the pairs. Records of equal
  // likeness must therefore come out in the same order, whichever thread found them.
  for (const int32_t processors : {2, 8, 16}) {
    const TRun many = RunSearch(records, set, processors, Make);
    EXPECT_GT(many.Threads, 1u);
    EXPECT_EQ(many.HitPositions, one.HitPositions) << processors;
    EXPECT_EQ(many.Entries, one.Entries) << processors;
    EXPECT_EQ(many.RFactors, one.RFactors) << processors;
    EXPECT_EQ(many.NFound, one.NFound) << processors;
    EXPECT_EQ(many.CurrentRecord, one.CurrentRecord) << processors;
  }
}

TEST(AdvancedSearchThreads, SubstructureHitsEqualOnOneAndManyThreads) {
  ExpectSameOnAllThreadCounts(
      [](TFullDBContent& list) {
        auto s = std::make_unique<TSubstructureSearch>(list.GetItem(0));
        TSimpleMolecule query;
        // SetQuery computes screens and codes on the molecule it is given, so it gets a local copy
        // and the shared corpus stays unchanged.
        query.MoleculeCopy(Corpus().Queries.front().get());
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a lambda
        // that returns the search cannot do.
        EXPECT_EQ(s->SetQuery(&query, true, true, true, 0), 0);
        return s;
      },
      false);
}

TEST(AdvancedSearchThreads, SimilarityPairsEqualOnOneAndManyThreads) {
  ExpectSameOnAllThreadCounts(
      [](TFullDBContent& list) {
        auto s = std::make_unique<TSimilarStructureSearch>(list.GetItem(0));
        TSimpleMolecule query;
        query.MoleculeCopy(Corpus().Structures[7].get());
        query.DefineConn();
        // The middle of the window 30..100 is 65, so RFactor is 100 minus the score: a score of
        // 100 sorts first with 0, one of 30 last with 70.
        EXPECT_EQ(s->SetQuery(&query, 30, 100, true), 0);
        return s;
      },
      true);
}

// A search object that matches every record, with the record's own likeness, and can hold its
// thread until released.
class TGateSearch : public TSearchObject {
 public:
  explicit TGateSearch(std::atomic<bool>& Open) : TSearchObject(nullptr, TSearchKind::Custom), FOpen(Open) {}
  bool ExecuteSearch(TFullEntryContent&, int32_t, float& RFactor) override {
    while (!FOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    RFactor = UndefReal;
    return true;
  }

 private:
  // Shared by the test and its worker threads, so the flag must outlive the driver. The tests
  // declare it first, which destroys it last.
  std::atomic<bool>& FOpen;
};

TEST(AdvancedSearchThreads, CancelWithoutThreadsReturnsAtOnce) {
  const auto& corpus = Corpus();
  TMemoryRecords records(corpus.Structures);
  // The driver gets no search objects and is not started, so cancelling has no thread to stop. The
  // end code stays 0, where a cancelled run reports 1.
  TAdvancedSearchObject driver(records, {}, ShuffledSet(10), 10, nullptr, 0, 0, false, false);
  driver.CancelSearch();
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(driver.SearchEndCode(), 0);
}

TEST(AdvancedSearchThreads, CancelStopsAfterTheCurrentRecordsAndKeepsTheirHits) {
  const auto& corpus = Corpus();
  TMemoryRecords records(corpus.Structures);
  std::atomic<bool> open{false};
  std::vector<std::unique_ptr<TSearchObject>> objects;
  for (int k = 0; k < 4; ++k) objects.push_back(std::make_unique<TGateSearch>(open));
  const auto set = ShuffledSet(corpus.Structures.size());
  TAdvancedSearchObject driver(records, std::move(objects), set, static_cast<int32_t>(set.size()), nullptr, 0,
                               0, false, false);
  driver.SetNProcessors(4);
  driver.StartSearch();
  const size_t threads = driver.Slices().size();
  // While the gate is shut no thread can finish its first test, so as many reads as threads means
  // that each of them is inside a record.
  while (records.Reads < static_cast<int64_t>(threads))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The gate has to open before the cancel: threads still held in ExecuteSearch could not end, and
  // a cancel that waits for them would not return.
  open = true;
  driver.CancelSearch();
  EXPECT_FALSE(driver.SearchContinue());
  EXPECT_EQ(driver.SearchEndCode(), 1);
  int32_t marked = 0;
  for (int32_t p = 0; p < driver.DatabaseSize(); ++p) marked += driver.IsMarked(p);
  // Each thread was inside a record that matches, and these hits must survive the cancel, hence at
  // least one mark a thread. Fewer marks than records show that the run was cut short.
  EXPECT_GE(marked, static_cast<int32_t>(threads));
  EXPECT_LT(marked, driver.DatabaseSize());
  EXPECT_EQ(marked, driver.NFound());
}

// A search object that matches every record and counts the records tested with any of its kind;
// the holding one keeps its thread at its first record until the others have tested more records
// than their own slices hold (or a minute has passed).
class THoldingSearch : public TSearchObject {
 public:
  THoldingSearch(std::atomic<int32_t>& Tested, int32_t Others, bool Holds)
      : TSearchObject(nullptr, TSearchKind::Custom), FTested(Tested), FOthers(Others), FHolds(Holds) {}
  bool ExecuteSearch(TFullEntryContent&, int32_t, float& RFactor) override {
    RFactor = UndefReal;
    // FHeld limits the wait to the object's first record. Later records are tested without delay.
    if (FHolds && !FHeld) {
      FHeld = true;
      // The deadline turns a driver that hands no work over into a failed check of TookOver
      // instead of a test that hangs.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while (FTested <= FOthers && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      // The loop can end by the count or by the deadline, so the count is asked again.
      TookOver = FTested > FOthers;
    }
    // Counted after the wait, so the record being held is not in the count the loop looks at.
    ++FTested;
    return true;
  }
  // Not atomic: the worker writes it during the run and the test reads it only after
  // SearchContinue has reported the end.
  bool TookOver = false;

 private:
  std::atomic<int32_t>& FTested;
  int32_t FOthers;
  bool FHolds, FHeld = false;
};

// A thread held up at its first record leaves the rest of its slice to the others, and every
// record is still tested once.
TEST(AdvancedSearchThreads, AThreadHeldUpLeavesItsSliceToTheOthers) {
  const auto& corpus = Corpus();
  TMemoryRecords records(corpus.Structures);
  const auto set = ShuffledSet(corpus.Structures.size());
  // Computed with the same 16 processors the driver is given below, so that there is one search
  // object for each of its slices.
  const auto slices = SearchSlices(static_cast<int32_t>(set.size()), 16, false);
  ASSERT_GT(slices.size(), 1u);
  // The records outside the first slice; the 1 is added because both bounds are included. With
  // 3000 records in four slices of 750 this is 2250, and a 2251st test by the other threads can
  // only come from the held slice.
  const int32_t others = static_cast<int32_t>(set.size()) - (slices[0].EndIndex - slices[0].StartIndex + 1);
  std::atomic<int32_t> tested{0};
  std::vector<std::unique_ptr<TSearchObject>> objects;
  for (size_t k = 0; k < slices.size(); ++k)
    objects.push_back(std::make_unique<THoldingSearch>(tested, others, k == 0));
  // The driver takes ownership of the objects below, so this pointer is good only while the driver
  // lives.
  auto* holding = static_cast<THoldingSearch*>(objects[0].get());
  TAdvancedSearchObject driver(records, std::move(objects), set, static_cast<int32_t>(set.size()), nullptr, 0,
                               0, false, false);
  driver.SetNProcessors(16);
  // Only reads made from the start of the search onwards are to be counted.
  const int64_t readsBefore = records.Reads;
  driver.StartSearch();
  while (driver.SearchContinue()) CheckSynchronize(10);
  EXPECT_TRUE(holding->TookOver);
  // As many tests and reads as records, together with a mark on each record, leave no room for a
  // record skipped or tested twice.
  EXPECT_EQ(tested, static_cast<int32_t>(set.size()));
  EXPECT_EQ(records.Reads - readsBefore, static_cast<int64_t>(set.size()));
  EXPECT_EQ(driver.NFound(), static_cast<int32_t>(set.size()));
  EXPECT_EQ(driver.CurrentRecord(), static_cast<int32_t>(set.size()));
  for (int32_t p = 0; p < driver.DatabaseSize(); ++p) EXPECT_TRUE(driver.IsMarked(p)) << p;
}

// While the database loads, workers read through the main thread; a cancel that only slept there
// would wait for them forever.
TEST(AdvancedSearchThreads, CancelWhileLoadingReturns) {
  const auto& corpus = Corpus();
  TMemoryRecords records(corpus.Structures);
  records.Loading = true;
  // The gate is open from the start, so the workers can be held up only by their reads.
  std::atomic<bool> open{true};
  std::vector<std::unique_ptr<TSearchObject>> objects;
  for (int k = 0; k < 4; ++k) objects.push_back(std::make_unique<TGateSearch>(open));
  const auto set = ShuffledSet(corpus.Structures.size());
  TAdvancedSearchObject driver(records, std::move(objects), set, static_cast<int32_t>(set.size()), nullptr, 0,
                               0, false, false);
  driver.SetNProcessors(4);
  driver.StartSearch();
  // The test does not call CheckSynchronize between start and cancel, so the cancel itself has to
  // serve the reads that wait for the main thread.
  driver.CancelSearch();
  EXPECT_FALSE(driver.SearchContinue());
  // The cancel may take effect at any point, so only the upper limit of the reads is certain.
  EXPECT_LE(records.Reads, static_cast<int64_t>(set.size()));
}

// A search object that tells the kernel id of the thread testing with it and holds the thread
// until released.
class TThreadIdSearch : public TSearchObject {
 public:
  explicit TThreadIdSearch(std::atomic<bool>& Open)
      : TSearchObject(nullptr, TSearchKind::Custom), FOpen(Open) {}
  bool ExecuteSearch(TFullEntryContent&, int32_t, float& RFactor) override {
    RFactor = UndefReal;
    // The priority calls of the test need the kernel's thread id, not a pthread handle. It is
    // stored before the wait so that the test can read it while the thread is held.
    Id = gettid();
    while (!FOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
  }
  // 0 means that no thread has tested with this object yet; kernel ids are positive.
  std::atomic<pid_t> Id{0};

 private:
  std::atomic<bool>& FOpen;
};

TEST(AdvancedSearchThreads, TheSliderReachesTheRunningThreads) {
  const auto& corpus = Corpus();
  TMemoryRecords records(corpus.Structures);
  std::atomic<bool> open{false};
  std::vector<std::unique_ptr<TSearchObject>> objects;
  std::vector<TThreadIdSearch*> searches;
  for (int k = 0; k < 3; ++k) {
    objects.push_back(std::make_unique<TThreadIdSearch>(open));
    searches.push_back(static_cast<TThreadIdSearch*>(objects.back().get()));
  }
  const auto set = ShuffledSet(corpus.Structures.size());
  TAdvancedSearchObject driver(records, std::move(objects), set, static_cast<int32_t>(set.size()), nullptr, 0,
                               0, false, false);
  driver.SetNProcessors(3);
  driver.StartSearch();
  // Must stop the test on failure: an object without a thread would keep its Id at 0, and the wait
  // below would not end.
  ASSERT_EQ(driver.Slices().size(), 3u);
  for (TThreadIdSearch* s : searches)
    while (s->Id == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // On Linux the nice value belongs to a thread, and the process id names the main thread, which
  // the slider must leave alone. A higher value means a lower priority, hence the greater-than
  // check below.
  const int normal = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  driver.SetPriority(3);  // lowest
  for (TThreadIdSearch* s : searches) {
    // The lowest step changes only the nice value and keeps the normal policy, whereas the idle
    // step changes the policy itself.
    EXPECT_EQ(sched_getscheduler(s->Id), SCHED_OTHER);
    EXPECT_GT(getpriority(PRIO_PROCESS, static_cast<id_t>(s->Id.load())), normal);
  }
  driver.SetPriority(4);  // idle
  for (TThreadIdSearch* s : searches) EXPECT_EQ(sched_getscheduler(s->Id), SCHED_IDLE);
  // Idle threads may wait long on a busy machine: stop them after their current records.
  open = true;
  driver.CancelSearch();
}

// A search object of a given kind that finds nothing.
class TKindSearch : public TSearchObject {
 public:
  explicit TKindSearch(TSearchKind Kind) : TSearchObject(nullptr, Kind) {}
  bool ExecuteSearch(TFullEntryContent&, int32_t, float& RFactor) override {
    RFactor = UndefReal;
    return false;
  }
};

TEST(AdvancedSearchThreads, LabelAndCalculatedValueSearchesRunOnOneThread) {
  const auto& corpus = Corpus();
  TMemoryRecords records(corpus.Structures);
  const auto set = ShuffledSet(corpus.Structures.size());
  const size_t many = SearchSlices(static_cast<int32_t>(set.size()), 16, false).size();
  ASSERT_GT(many, 1u);
  // The substructure kind is the control: the same set and processors give it several threads, so
  // the single thread of the other two comes from their kind.
  for (const auto& [kind, threads] :
       {std::pair{TSearchKind::Label, size_t{1}}, std::pair{TSearchKind::Calculated, size_t{1}},
        std::pair{TSearchKind::Substructure, many}}) {
    const TRun run =
        RunSearch(records, set, 16, [kind](TFullDBContent&) { return std::make_unique<TKindSearch>(kind); });
    EXPECT_EQ(run.Threads, threads) << static_cast<int>(kind);
    EXPECT_EQ(run.CurrentRecord, static_cast<int32_t>(set.size()));
  }
}

// Whether the library at Path is loaded in this process (asked without loading it).
bool IsLoaded(const char* Path) {
  // RTLD_NOLOAD gives a handle only if the library is already loaded, but that handle counts as a
  // reference. Without the dlclose the question itself would keep the library in memory.
  void* handle = dlopen(Path, RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

// A plug-in search that asks the plug-in's library for every record, finding it loaded or not.
class TPluginSearch : public TSearchObject {
 public:
  explicit TPluginSearch(std::atomic<int>& Missing)
      : TSearchObject(nullptr, TSearchKind::Custom), FMissing(Missing) {}
  bool ExecuteSearch(TFullEntryContent&, int32_t, float& RFactor) override {
    RFactor = -1;
    void* handle = dlopen(ZARN_TEST_SEARCH_PLUGIN, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) {
      ++FMissing;
      return false;
    }
    const auto search = reinterpret_cast<TSearchDataProc>(dlsym(handle, "SearchData"));
    // A missing SearchData counts as no hit, which the test sees as NFound below the number of
    // records.
    const bool hit = search != nullptr && search("data", nullptr, 4, &RFactor) != 0;
    // Closed after each record, so these searches do not keep the library loaded between records;
    // something else has to hold it.
    dlclose(handle);
    return hit;
  }

 private:
  std::atomic<int>& FMissing;
};

TEST(AdvancedSearchThreads, ThePluginLibraryStaysLoadedForTheWholeRun) {
  int loads = 0;
  SetLibraryLoadObserver([&](const AnsiString& name) { loads += name == ZARN_TEST_SEARCH_PLUGIN; });
  const auto& corpus = Corpus();
  TMemoryRecords records(corpus.Structures);
  const auto set = ShuffledSet(corpus.Structures.size());
  // The plug-in's control, as the registry makes it: it loads nothing until it is first asked.
  TSearchControl control(nullptr, ZARN_TEST_SEARCH_PLUGIN);
  // The load count and the final check mean something only if the library is absent at the start.
  ASSERT_FALSE(IsLoaded(ZARN_TEST_SEARCH_PLUGIN));
  std::atomic<int> missing{0};
  {
    std::vector<std::unique_ptr<TSearchObject>> objects;
    for (int k = 0; k < 4; ++k) objects.push_back(std::make_unique<TPluginSearch>(missing));
    // The control is declared outside this block and so outlives the driver that gets its address.
    TAdvancedSearchObject driver(records, std::move(objects), set, static_cast<int32_t>(set.size()), &control,
                                 0, 0, false, false);
    driver.SetNProcessors(4);
    // Two runs of one driver with a single load expected in total: the library must stay loaded
    // between them as well.
    for (int run = 0; run < 2; ++run) {
      driver.StartSearch();
      while (driver.SearchContinue()) CheckSynchronize(10);
      EXPECT_EQ(driver.NFound(), static_cast<int32_t>(set.size()));
      EXPECT_TRUE(IsLoaded(ZARN_TEST_SEARCH_PLUGIN));
    }
  }
  // The observer refers to the local counter, so it is removed before that goes out of scope.
  SetLibraryLoadObserver({});
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(IsLoaded(ZARN_TEST_SEARCH_PLUGIN)) << "freed with the driver";
}

}  // namespace
