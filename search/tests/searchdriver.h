#pragma once
// The search driver's test bench: the corpus structures held in memory as stored records, with an
// index over them when asked, and one run of the driver with its hits, pairs and counters.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <vector>

#include "drawing/tests/matchcorpus.h"
#include "engine/indexmanager.h"
#include "platform/rtl/threads.h"
#include "search/advancedsearch.h"
#include "search/recordsource.h"
#include "search/searchobject.h"
#include "search/tests/searchrecords.h"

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
  // Each record is read by one thread at a time (no two threads take the same position).
  bool Read(TFullEntryContent& Content, int& F, int32_t RecordNo, int32_t& ELast, bool, bool IsConnection,
            int32_t) const override {
    if (Loading && !IsMainThread()) ADD_FAILURE() << "read off the main thread while loading";
    ++Reads;
    {
      std::lock_guard lock(FReadLock);
      if (FLogReads) FReadRecords.push_back(RecordNo);
    }
    F = 1;
    ELast = 0;
    if (RecordNo < 1 || static_cast<size_t>(RecordNo) > FStored.size()) return false;
    TMemoryStream& s = *FStored[static_cast<size_t>(RecordNo - 1)];
    s.SetPosition(0);
    return Content.LoadFromStream(s, true, IsConnection, -1) == s.Size();
  }
  void Close(int& F, int32_t& ELast) const override {
    F = -1;
    ELast = -1;
  }
  bool IsLoadState() const override { return Loading; }
  TIndexManager* IndexManager() const override { return FIndex.get(); }

  int32_t Count() const { return static_cast<int32_t>(FStored.size()); }
  // Indexes the records as the database does when it loads them (the structure field is indexed).
  void BuildIndex() {
    FIndex = std::make_unique<TIndexManager>();
    FIndex->EmptyIndexFields(FList.get());
    FIndex->FastAccessToFields();
    TFullEntryContent content(FList.get(), nullptr, 0, 0);
    int F = -1;
    int32_t eLast = -1;
    for (int32_t r = 1; r <= Count(); ++r) {
      ASSERT_TRUE(Read(content, F, r, eLast, true, true, 0));
      FIndex->ReadEntry(0, &content);
    }
    ASSERT_TRUE(FIndex->GetIsIndexField(0));
    Reads = 0;
  }

  // Logs the records read from now on (or no longer).
  void LogReads(bool Value) {
    std::lock_guard lock(FReadLock);
    FReadRecords.clear();
    FLogReads = Value;
  }
  // The records read since logging began, ascending.
  std::vector<int32_t> ReadRecords() const {
    std::lock_guard lock(FReadLock);
    std::vector<int32_t> r = FReadRecords;
    std::sort(r.begin(), r.end());
    return r;
  }

  std::atomic<bool> Loading{false};
  mutable std::atomic<int64_t> Reads{0};

 private:
  mutable std::mutex FReadLock;
  mutable std::vector<int32_t> FReadRecords;
  bool FLogReads = false;
  std::unique_ptr<TFullDBContent> FList = SearchFieldList();
  std::vector<std::unique_ptr<TMemoryStream>> FStored;
  std::unique_ptr<TIndexManager> FIndex;
};

// The corpus structures (real structures from the RDKit data), once for all tests.
inline const TMatchCorpus& Corpus() {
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
inline std::vector<int32_t> ShuffledSet(size_t N) {
  std::vector<int32_t> set(N);
  std::iota(set.begin(), set.end(), 1);
  std::shuffle(set.begin(), set.end(), std::mt19937(89));
  return set;
}

struct TRun {
  std::vector<int32_t> HitPositions;
  std::vector<float> RFactors;
  std::vector<int32_t> Entries;
  int32_t NFound = 0, CurrentRecord = 0, IndexSearchType = 0;
  size_t Threads = 0;
  int64_t Reads = 0;
};

using TMakeSearch = std::function<std::unique_ptr<TSearchObject>(TFullDBContent&)>;

// One search of field FieldNumber over Set, with a search object for each of Processors threads.
inline TRun RunSearch(const TMemoryRecords& Records, const std::vector<int32_t>& Set, int32_t Processors,
                      const TMakeSearch& Make, int32_t FieldNumber = 0) {
  std::vector<std::unique_ptr<TSearchObject>> objects;
  for (int32_t k = 0; k < Processors; ++k) objects.push_back(Make(*Records.FieldList()));
  const int64_t readsBefore = Records.Reads;
  TAdvancedSearchObject driver(Records, std::move(objects), Set, static_cast<int32_t>(Set.size()), nullptr,
                               FieldNumber, 0, false, true);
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
  r.IndexSearchType = driver.IndexSearchType();
  r.Threads = driver.Slices().size();
  r.Reads = Records.Reads - readsBefore;
  EXPECT_EQ(r.Reads, driver.RecordsRead());
  return r;
}
