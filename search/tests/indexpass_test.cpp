// The index pass of the search driver: a value index answers without reading a record, the screens
// and the similarity prefilter let only some records be read, the hits stay those of a search that
// reads every record, and the options that need the record itself turn the pass off or into a
// prefilter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "engine/indexquery.h"
#include "search/numbersearch.h"
#include "search/structuresearch.h"
#include "search/tests/searchdriver.h"

namespace {

constexpr int32_t WeightField = 2;

// Hit record numbers of a run over the set.
std::vector<int32_t> HitRecords(const TRun& Run, const std::vector<int32_t>& Set) {
  std::vector<int32_t> r;
  for (const int32_t p : Run.HitPositions) r.push_back(Set[static_cast<size_t>(p)]);
  std::sort(r.begin(), r.end());
  return r;
}

// The corpus twice over the same records: one source without an index, one with.
struct TIndexedCorpus {
  TMemoryRecords Plain{Corpus().Structures};
  TMemoryRecords Indexed{Corpus().Structures};
  std::vector<int32_t> Set = ShuffledSet(Corpus().Structures.size());
  TIndexedCorpus() { Indexed.BuildIndex(); }
};

TIndexedCorpus& Records() {
  static TIndexedCorpus records;
  return records;
}

// A number search of the molecular weight, the field the structure index answers by its weights.
class TWeightSearch : public TSearchObject {
 public:
  TWeightSearch(float Min, float Max) : TSearchObject(nullptr, TSearchKind::Number), FMin(Min), FMax(Max) {}
  bool ExecuteSearch(TFullEntryContent& Data, int32_t, float& RFactor) override {
    RFactor = UndefReal;
    const TSingleEntry* s = Data.GetEntryContent(0);
    if (s == nullptr || !s->FMolecule) return false;
    const float w = s->FMolecule->MolWeight();
    return FMin <= w && w <= FMax;
  }
  void FillIndexQuery(TIndexQuery& Query) const override {
    Query.Kind = TIndexQueryKind::Number;
    Query.MinValue = FMin;
    Query.MaxValue = FMax;
  }

 private:
  float FMin, FMax;
};

struct TExactCase {
  const char* Name;
  int32_t TautomerKind, SaltPartKind, StereoKind;
  int32_t ExpectedType;
  enum { NoRecord, OnlyLetThrough, Every } Reads;
};

class AdvancedSearchIndexPassExact : public ::testing::TestWithParam<TExactCase> {};

TEST_P(AdvancedSearchIndexPassExact, ReadsWhatTheOptionsNeedAndFindsTheSameHits) {
  const TExactCase& c = GetParam();
  TIndexedCorpus& r = Records();
  // Structures whose skeleton occurs more than once in the corpus, and one that occurs once.
  for (const size_t query : {size_t{7}, size_t{300}, size_t{2000}}) {
    const TMakeSearch make = [&](TFullDBContent& list) {
      auto s = std::make_unique<TExactStructureSearch>(list.GetItem(0));
      s->SetQuery(Corpus().Structures[query].get(), c.TautomerKind, c.SaltPartKind, c.StereoKind);
      return s;
    };
    const TRun plain = RunSearch(r.Plain, r.Set, 4, make);
    const TRun indexed = RunSearch(r.Indexed, r.Set, 4, make);
    EXPECT_EQ(plain.IndexSearchType, 0);
    EXPECT_EQ(indexed.IndexSearchType, c.ExpectedType);
    ASSERT_FALSE(plain.HitPositions.empty()) << "the query's own record";
    EXPECT_EQ(HitRecords(indexed, r.Set), HitRecords(plain, r.Set)) << query;
    EXPECT_EQ(indexed.NFound, plain.NFound) << query;
    EXPECT_EQ(indexed.CurrentRecord, r.Indexed.Count()) << query;
    // The records that share the query's skeleton key.
    const TRun skeleton = RunSearch(r.Indexed, r.Set, 4, [&](TFullDBContent& list) {
      auto s = std::make_unique<TExactStructureSearch>(list.GetItem(0));
      s->SetQuery(Corpus().Structures[query].get(), 0, 0, -1);
      return s;
    });
    const int64_t expected = c.Reads == TExactCase::NoRecord         ? 0
                             : c.Reads == TExactCase::OnlyLetThrough ? skeleton.NFound
                                                                     : r.Indexed.Count();
    EXPECT_EQ(indexed.Reads, expected) << query;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, AdvancedSearchIndexPassExact,
    ::testing::Values(TExactCase{"SkeletonKeyIsTheFinalAnswer", 0, 0, -1, 1, TExactCase::NoRecord},
                      TExactCase{"TautomersAreComparedOnTheRecordsFound", 1, 0, -1, 1,
                                 TExactCase::OnlyLetThrough},
                      TExactCase{"StereoIsComparedOnTheRecordsFound", 0, 0, 0, 1, TExactCase::OnlyLetThrough},
                      TExactCase{"SaltPartGetsNoIndexPass", 0, 1, -1, 0, TExactCase::Every}),
    [](const ::testing::TestParamInfo<TExactCase>& p) { return std::string(p.param.Name); });

// A skeleton-key lookup is the whole answer: the driver marks its records without a thread, and
// every result a reading search gives stays: the positions, the counts and the collected pairs, over
// a set in display order and one in record order.
TEST(AdvancedSearchIndexPass, AKeyLookupThatIsTheWholeAnswerStartsNoThreadAndGivesWhatTheThreadsGive) {
  TIndexedCorpus& r = Records();
  std::vector<int32_t> ordered = r.Set;
  std::sort(ordered.begin(), ordered.end());
  for (const std::vector<int32_t>* set : {&r.Set, &ordered}) {
    // A structure whose skeleton occurs more than once in the corpus.
    for (const size_t query : {size_t{300}}) {
      const TMakeSearch make = [&](TFullDBContent& list) {
        auto s = std::make_unique<TExactStructureSearch>(list.GetItem(0));
        s->SetQuery(Corpus().Structures[query].get(), 0, 0, -1);
        return s;
      };
      const TRun plain = RunSearch(r.Plain, *set, 4, make);
      const TRun indexed = RunSearch(r.Indexed, *set, 4, make);
      const bool shuffled = set == &r.Set;
      EXPECT_EQ(indexed.Threads, 0u) << query << (shuffled ? " shuffled" : " ordered");
      EXPECT_GT(plain.Threads, 0u);
      ASSERT_FALSE(plain.HitPositions.empty()) << "the query's own record";
      EXPECT_EQ(indexed.HitPositions, plain.HitPositions) << query;
      EXPECT_EQ(indexed.NFound, plain.NFound) << query;
      EXPECT_EQ(indexed.CurrentRecord, plain.CurrentRecord) << query;
      EXPECT_EQ(indexed.Entries, plain.Entries) << query;
      ASSERT_EQ(indexed.RFactors.size(), plain.RFactors.size()) << query;
      for (size_t k = 0; k < plain.RFactors.size(); ++k) {
        EXPECT_TRUE(IsUndefReal(plain.RFactors[k]));
        EXPECT_TRUE(IsUndefReal(indexed.RFactors[k]));
      }
      EXPECT_EQ(indexed.Reads, 0);
    }
  }
}

TEST(AdvancedSearchIndexPass, MolecularWeightRangeReadsNoRecord) {
  TIndexedCorpus& r = Records();
  const TMakeSearch make = [](TFullDBContent&) { return std::make_unique<TWeightSearch>(150.0f, 200.0f); };
  const TRun plain = RunSearch(r.Plain, r.Set, 4, make, WeightField);
  const TRun indexed = RunSearch(r.Indexed, r.Set, 4, make, WeightField);
  EXPECT_EQ(indexed.IndexSearchType, 1);
  EXPECT_EQ(indexed.Reads, 0);
  ASSERT_GT(plain.NFound, 10);
  EXPECT_LT(plain.NFound, r.Indexed.Count());
  EXPECT_EQ(HitRecords(indexed, r.Set), HitRecords(plain, r.Set));
}

// The number search of field 2 hands its bounds to the structure index, which answers by the weights.
TEST(AdvancedSearchIndexPass, NumberSearchOfTheMolecularWeightGoesThroughTheStructureIndex) {
  TIndexedCorpus& r = Records();
  const TMakeSearch number = [](TFullDBContent& list) {
    auto s = std::make_unique<TNumberSearch>(list.GetItem(WeightField));
    EXPECT_TRUE(s->SetQuery(150, 200, nullptr, false, -1, 0));
    return s;
  };
  const TMakeSearch weights = [](TFullDBContent&) { return std::make_unique<TWeightSearch>(150.0f, 200.0f); };
  const TRun indexed = RunSearch(r.Indexed, r.Set, 4, number, WeightField);
  const TRun plain = RunSearch(r.Plain, r.Set, 4, weights, WeightField);
  EXPECT_EQ(indexed.IndexSearchType, 1);
  EXPECT_EQ(indexed.Reads, 0);
  ASSERT_GT(plain.NFound, 10);
  EXPECT_EQ(HitRecords(indexed, r.Set), HitRecords(plain, r.Set));
}

TEST(AdvancedSearchIndexPass, SubstructureScreensReadOnlyTheRecordsTheyFitAndKeepEveryHit) {
  TIndexedCorpus& r = Records();
  const auto& queries = Corpus().Queries;
  ASSERT_GE(queries.size(), 3u);
  for (size_t q = 0; q < 3; ++q) {
    TSimpleMolecule screens;  // the query's screens, as the search object computes them
    const TMakeSearch make = [&](TFullDBContent& list) {
      auto s = std::make_unique<TSubstructureSearch>(list.GetItem(0));
      TSimpleMolecule query;
      query.MoleculeCopy(queries[q].get());
      EXPECT_EQ(s->SetQuery(&query, true, true, true, 0), 0);
      for (int k = 1; k <= 5; ++k) screens.SetScreens(k, s->Molecule()->Screens(k));
      return s;
    };
    const TRun plain = RunSearch(r.Plain, r.Set, 8, make);
    r.Indexed.LogReads(true);
    const TRun indexed = RunSearch(r.Indexed, r.Set, 8, make);
    const std::vector<int32_t> read = r.Indexed.ReadRecords();
    r.Indexed.LogReads(false);
    EXPECT_EQ(indexed.IndexSearchType, 2);
    EXPECT_EQ(HitRecords(indexed, r.Set), HitRecords(plain, r.Set)) << queries[q]->MoleculeName();
    // Read: exactly the records whose stored screens hold the query's.
    uint32_t qs[5];
    for (int k = 1; k <= 5; ++k) qs[k - 1] = screens.Screens(k);
    std::vector<int32_t> fitting;
    for (int32_t n = 1; n <= r.Indexed.Count(); ++n)
      if (r.Indexed.IndexManager()->SubstructureMightPresent(n, qs)) fitting.push_back(n);
    EXPECT_EQ(read, fitting) << queries[q]->MoleculeName();
    // The positions the screens keep out count as visited all the same.
    EXPECT_EQ(indexed.CurrentRecord, r.Indexed.Count()) << queries[q]->MoleculeName();
    EXPECT_LT(read.size(), static_cast<size_t>(r.Indexed.Count()));
    // The set in record order, which the threads walk without a list of positions, finds the same.
    std::vector<int32_t> ordered = r.Set;
    std::sort(ordered.begin(), ordered.end());
    const TRun inOrder = RunSearch(r.Indexed, ordered, 8, make);
    EXPECT_EQ(HitRecords(inOrder, ordered), HitRecords(plain, r.Set)) << queries[q]->MoleculeName();
    EXPECT_EQ(inOrder.Reads, static_cast<int64_t>(fitting.size())) << queries[q]->MoleculeName();
  }
}

TEST(AdvancedSearchIndexPass, SimilarityPrefilterReadsFewerRecordsAndAddsNoHit) {
  TIndexedCorpus& r = Records();
  const TMakeSearch make = [](TFullDBContent& list) {
    auto s = std::make_unique<TSimilarStructureSearch>(list.GetItem(0));
    TSimpleMolecule query;
    query.MoleculeCopy(Corpus().Structures[7].get());
    query.DefineConn();
    EXPECT_EQ(s->SetQuery(&query, 60, 100, true), 0);
    return s;
  };
  const TRun plain = RunSearch(r.Plain, r.Set, 8, make);
  const TRun indexed = RunSearch(r.Indexed, r.Set, 8, make);
  EXPECT_EQ(indexed.IndexSearchType, 3);
  EXPECT_GT(indexed.Reads, 0);
  EXPECT_LT(indexed.Reads, r.Indexed.Count() / 2);
  EXPECT_GE(indexed.Reads, indexed.NFound);
  const auto all = HitRecords(plain, r.Set), found = HitRecords(indexed, r.Set);
  ASSERT_FALSE(found.empty()) << "the query's own record";
  EXPECT_TRUE(std::includes(all.begin(), all.end(), found.begin(), found.end()));
}

TEST(AdvancedSearchIndexPass, NoPassWhileTheDatabaseLoads) {
  TIndexedCorpus& r = Records();
  r.Indexed.Loading = true;
  const TRun run = RunSearch(
      r.Indexed, r.Set, 4, [](TFullDBContent&) { return std::make_unique<TWeightSearch>(150.0f, 200.0f); },
      WeightField);
  r.Indexed.Loading = false;
  EXPECT_EQ(run.IndexSearchType, 0);
  EXPECT_EQ(run.Reads, r.Indexed.Count());
}

}  // namespace
