// The search driver: slicing, the same hits and pairs on one thread and on many, pair order, and
// cancelling (also while reads wait for the main thread).
#include "search/advancedsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/undef.h"
#include "drawing/tests/matchcorpus.h"
#include "search/recordsource.h"
#include "search/searchslices.h"
#include "search/structuresearch.h"
#include "search/tests/searchrecords.h"

namespace {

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

std::vector<TSearchSlice> Even(int32_t N, int32_t G) {
  std::vector<TSearchSlice> s;
  for (int32_t k = 0; k < N; ++k) s.push_back({k * G + 1, (k + 1) * G});
  return s;
}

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
                     auto s = Even(1024, 9765);
                     s.back().EndIndex = 10000000;
                     return s;
                   }()}),
    [](const ::testing::TestParamInfo<TSliceCase>& p) { return std::string(p.param.Name); });

// Records held in memory in their stored form (with their keys and codes): record n is structure
// n-1. Counts reads; while Loading is set, a read must run on the main thread.
class TMemoryRecords : public TSearchRecordSource {
 public:
  explicit TMemoryRecords(const std::vector<std::unique_ptr<TSimpleMolecule>>& Molecules) {
    for (const auto& m : Molecules) {
      TFullEntryContent written(FList.get(), nullptr, 0, 0);
      written.GetEntryContent(0)->FMolecule = DrawCopy(m.get());
      FStored.push_back(std::make_unique<TMemoryStream>());
      EXPECT_GT(written.SaveToStream(*FStored.back(), -1), 0);
    }
  }
  TFullDBContent* FieldList() const override { return FList.get(); }
  // Each record is read by one thread at a time (threads read disjoint slices).
  bool Read(TFullEntryContent& Content, int& F, int32_t RecordNo, int32_t& ELast, bool,
            int32_t) const override {
    if (Loading && !IsMainThread()) ADD_FAILURE() << "read off the main thread while loading";
    ++Reads;
    F = 1;
    ELast = 0;
    if (RecordNo < 1 || static_cast<size_t>(RecordNo) > FStored.size()) return false;
    TMemoryStream& s = *FStored[static_cast<size_t>(RecordNo - 1)];
    s.SetPosition(0);
    return Content.LoadFromStream(s, true, true, -1) == s.Size();
  }
  void Close(int& F, int32_t& ELast) const override {
    F = -1;
    ELast = -1;
  }
  bool IsLoadState() const override { return Loading; }

  std::atomic<bool> Loading{false};
  mutable std::atomic<int64_t> Reads{0};

 private:
  std::unique_ptr<TFullDBContent> FList = SearchFieldList();
  std::vector<std::unique_ptr<TMemoryStream>> FStored;
};

// The corpus structures (real structures from the RDKit data), once for all tests.
const TMatchCorpus& Corpus() {
  static TMatchCorpus corpus = [] {
    MolfileScratch dir;
    TMatchCorpus c;
    LoadMatchCorpus(dir, c);
    return c;
  }();
  return corpus;
}

// Record numbers in a shuffled display order, so that positions and record numbers differ and the
// hit bits of different threads share words.
std::vector<int32_t> ShuffledSet(size_t N) {
  std::vector<int32_t> set(N);
  std::iota(set.begin(), set.end(), 1);
  std::shuffle(set.begin(), set.end(), std::mt19937(89));
  return set;
}

struct TRun {
  std::vector<int32_t> HitPositions;
  std::vector<float> RFactors;
  std::vector<int32_t> Entries;
  int32_t NFound = 0, CurrentRecord = 0;
  size_t Threads = 0;
};

using TMakeSearch = std::function<std::unique_ptr<TSearchObject>(TFullDBContent&)>;

TRun RunSearch(const TMemoryRecords& Records, const std::vector<int32_t>& Set, int32_t Processors,
               const TMakeSearch& Make) {
  std::vector<std::unique_ptr<TSearchObject>> objects;
  for (int32_t k = 0; k < Processors; ++k) objects.push_back(Make(*Records.FieldList()));
  TAdvancedSearchObject driver(Records, std::move(objects), Set, static_cast<int32_t>(Set.size()), 0, 0,
                               false, true);
  driver.SetNProcessors(Processors);
  driver.StartSearch();
  while (driver.SearchContinue()) CheckSynchronize(10);
  TRun r;
  for (int32_t p = 0; p < driver.DatabaseSize(); ++p)
    if (driver.IsMarked(p)) r.HitPositions.push_back(p);
  r.RFactors = driver.RFList();
  r.Entries = driver.EntryNList();
  r.NFound = driver.NFound();
  r.CurrentRecord = driver.CurrentRecord();
  r.Threads = driver.Slices().size();
  return r;
}

void ExpectSameOnAllThreadCounts(const TMakeSearch& Make, bool ExpectRFactors) {
  const auto& corpus = Corpus();
  ASSERT_GT(corpus.Structures.size(), 2000u);
  TMemoryRecords records(corpus.Structures);
  const auto set = ShuffledSet(corpus.Structures.size());
  const TRun one = RunSearch(records, set, 1, Make);
  ASSERT_FALSE(one.HitPositions.empty());
  EXPECT_EQ(one.NFound, static_cast<int32_t>(one.HitPositions.size()));
  EXPECT_EQ(one.CurrentRecord, static_cast<int32_t>(set.size()));
  // Pairs: ascending likeness, undefined first.
  EXPECT_EQ(one.Entries.size(), one.HitPositions.size());
  EXPECT_TRUE(std::is_sorted(one.RFactors.begin(), one.RFactors.end(), [](float a, float b) {
    return IsUndefReal(a) != IsUndefReal(b) ? IsUndefReal(a) : (!IsUndefReal(a) && a < b);
  }));
  if (ExpectRFactors) {
    EXPECT_FALSE(IsUndefReal(one.RFactors.back()));
  }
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
        query.MoleculeCopy(Corpus().Queries.front().get());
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
        EXPECT_EQ(s->SetQuery(&query, 30, 100, true), 0);
        return s;
      },
      true);
}

// A search object that matches every record, with the record's own likeness, and can hold its
// thread until released.
class TGateSearch : public TSearchObject {
 public:
  explicit TGateSearch(std::atomic<bool>& Open) : TSearchObject(nullptr), FOpen(Open) {}
  bool ExecuteSearch(TFullEntryContent&, int32_t, float& RFactor) override {
    while (!FOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    RFactor = UndefReal;
    return true;
  }

 private:
  std::atomic<bool>& FOpen;
};

TEST(AdvancedSearchThreads, CancelWithoutThreadsReturnsAtOnce) {
  const auto& corpus = Corpus();
  TMemoryRecords records(corpus.Structures);
  TAdvancedSearchObject driver(records, {}, ShuffledSet(10), 10, 0, 0, false, false);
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
  TAdvancedSearchObject driver(records, std::move(objects), set, static_cast<int32_t>(set.size()), 0, 0,
                               false, false);
  driver.SetNProcessors(4);
  driver.StartSearch();
  const size_t threads = driver.Slices().size();
  while (records.Reads < static_cast<int64_t>(threads))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  open = true;
  driver.CancelSearch();
  EXPECT_FALSE(driver.SearchContinue());
  EXPECT_EQ(driver.SearchEndCode(), 1);
  int32_t marked = 0;
  for (int32_t p = 0; p < driver.DatabaseSize(); ++p) marked += driver.IsMarked(p);
  EXPECT_GE(marked, static_cast<int32_t>(threads));
  EXPECT_LT(marked, driver.DatabaseSize());
  EXPECT_EQ(marked, driver.NFound());
}

// While the database loads, workers read through the main thread; a cancel that only slept there
// would wait for them forever.
TEST(AdvancedSearchThreads, CancelWhileLoadingReturns) {
  const auto& corpus = Corpus();
  TMemoryRecords records(corpus.Structures);
  records.Loading = true;
  std::atomic<bool> open{true};
  std::vector<std::unique_ptr<TSearchObject>> objects;
  for (int k = 0; k < 4; ++k) objects.push_back(std::make_unique<TGateSearch>(open));
  const auto set = ShuffledSet(corpus.Structures.size());
  TAdvancedSearchObject driver(records, std::move(objects), set, static_cast<int32_t>(set.size()), 0, 0,
                               false, false);
  driver.SetNProcessors(4);
  driver.StartSearch();
  driver.CancelSearch();
  EXPECT_FALSE(driver.SearchContinue());
  EXPECT_LE(records.Reads, static_cast<int64_t>(set.size()));
}

}  // namespace
