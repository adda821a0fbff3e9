// The merged enumerator against the plain way of keeping a key array searchable while it grows:
// the array's own enumerator sorted again whenever 128 or more keys were added since its last
// sort, with the linear scan beyond it. Both must give the same candidates in the same order after
// every append, also for long runs of equal keys and at the boundaries of the re-sort.
#include "recordsets/sort/mergedenumerator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct GrowthCase {
  const char* name;
  int32_t existing;   // keys in the array before the first lookup
  int32_t records;    // lookups, each followed by an append unless the record is skipped
  int32_t keySpace;   // distinct keys drawn from; small spaces give long runs of equal keys
  int skipPercent;    // share of records that find candidates and are not appended
};

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

std::vector<int32_t> Items(const TInt32List& list) {
  return std::vector<int32_t>(list.List(), list.List() + list.Count());
}

class MergedEnumeratorGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(MergedEnumeratorGrowth, GivesTheCandidatesOfTheRegularResort) {
  const GrowthCase& c = GetParam();
  std::mt19937 rng(static_cast<uint32_t>(c.existing * 7919 + c.records));
  auto key = [&] {
    const int32_t k = static_cast<int32_t>(rng() % static_cast<uint32_t>(c.keySpace));
    // Negative words too: the order compares signed words.
    return TSortData{k % 3 - 1, k, -k};
  };
  TSortArray keys(static_cast<uint32_t>(c.existing + c.records));
  for (int32_t i = 1; i <= c.existing; ++i) keys.PutData(static_cast<uint32_t>(i), key());
  keys.SortEnumerator(c.existing);
  TMergedEnumerator merged(keys);
  merged.Merge(c.existing);

  int32_t total = c.existing;
  for (int32_t r = 1; r <= c.records; ++r) {
    const TSortData k = key();
    if (total - keys.Enumerator()->Count() >= TMergedEnumerator::MergeInterval) keys.SortEnumerator(total);
    merged.MergeWhenDue(total);
    ASSERT_EQ(merged.Count(), keys.Enumerator()->Count()) << "record " << r;
    TInt32List expected, found;
    keys.FindEntries(k, &expected, total);
    merged.FindEntries(k, &found, total);
    ASSERT_EQ(Items(found), Items(expected)) << "record " << r << " of " << total << " keys";
    const bool skipped = expected.Count() > 0 && static_cast<int>(rng() % 100) < c.skipPercent;
    if (!skipped) keys.PutData(static_cast<uint32_t>(++total), k);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergedEnumeratorGrowth,
    ::testing::Values(GrowthCase{"EmptyArrayManyAppends", 0, 3000, 1000000, 0},
                      GrowthCase{"OneBelowTheResort", 300, 127, 200, 0},
                      GrowthCase{"ExactlyAtTheResort", 300, 128, 200, 0},
                      GrowthCase{"OnePastTheResort", 300, 129, 200, 0},
                      GrowthCase{"TinyArray", 2, 400, 3, 0},
                      GrowthCase{"OneKeyEverywhere", 50, 700, 1, 0},
                      GrowthCase{"LongRunsOfEqualKeys", 5000, 2000, 40, 30},
                      GrowthCase{"MostRecordsSkipped", 2000, 1500, 2500, 90},
                      GrowthCase{"LargeArrayFewDuplicates", 20000, 3000, 30000, 50}),
    [](const ::testing::TestParamInfo<GrowthCase>& p) { return std::string(p.param.name); });

TEST(MergedEnumerator, KeysBeyondTheArrayAreNotMerged) {
  TSortArray keys(3);
  for (uint32_t i = 1; i <= 3; ++i) keys.PutData(i, {7, 7, 7});
  TMergedEnumerator merged(keys);
  merged.Merge(10);
  EXPECT_EQ(merged.Count(), 3);
  TInt32List found;
  merged.FindEntries({7, 7, 7}, &found, 3);
  EXPECT_EQ(Items(found), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
