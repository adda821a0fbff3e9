// Shared structure-code counts: hand-made lists, and the code lists of real structures against
// plain set arithmetic.
#include "analysis/commoncodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "core/undef.h"
#include "core/virtarray.h"
#include "formats/tests/molfiletestutil.h"
#include "molecule/drawingservices.h"

namespace {

using TCodes = std::vector<std::pair<int32_t, int32_t>>;

// Each item is 8 bytes, two int32 values, and items are numbered from 1. The order is kept as
// given; the lists used here are ascending by first and then second part.
std::unique_ptr<TVirtArray> List(const TCodes& codes) {
  auto list = std::make_unique<TVirtArray>(static_cast<uint32_t>(codes.size()), 8);
  for (size_t k = 0; k < codes.size(); ++k) {
    const int32_t pair[2] = {codes[k].first, codes[k].second};
    list->PutItem(static_cast<uint32_t>(k + 1), pair);
  }
  return list;
}

// A list weighs one for each distinct first part plus one for each distinct pair: {1,5}, {1,7},
// {2,3} weighs 2 + 3 = 5. NCommon counts in the same way what both lists have.
struct TCountCase {
  const char* Name;
  TCodes A, B;
  int32_t NA, NB, NCommon;
};

class CountCommonCodesCase : public ::testing::TestWithParam<TCountCase> {};

TEST_P(CountCommonCodesCase, GivesTheWeights) {
  const TCountCase& c = GetParam();
  const auto a = List(c.A), b = List(c.B);
  // No case expects -7, so a result that the call leaves unset is noticed.
  int32_t na = -7, nb = -7, common = -7;
  CountCommonCodes(*a, *b, na, nb, common, 1, static_cast<int32_t>(a->MaxIndex()));
  EXPECT_EQ(na, c.NA);
  EXPECT_EQ(nb, c.NB);
  EXPECT_EQ(common, c.NCommon);
}

// As soon as one list is empty all three weights are 0, also that of the other list. In
// NegativeParts the lists share the first parts -3 and 0 and the pair {-3,4}, which makes 3.
INSTANTIATE_TEST_SUITE_P(
    Lists, CountCommonCodesCase,
    ::testing::Values(
        TCountCase{"FirstEmpty", {}, {{1, 5}, {2, 3}}, 0, 0, 0},
        TCountCase{"SecondEmpty", {{1, 5}, {2, 3}}, {}, 0, 0, 0}, TCountCase{"BothEmpty", {}, {}, 0, 0, 0},
        TCountCase{"Identical", {{1, 5}, {1, 7}, {2, 3}}, {{1, 5}, {1, 7}, {2, 3}}, 5, 5, 5},
        TCountCase{"SharedFirstPartOnly", {{1, 5}}, {{1, 6}}, 2, 2, 1},
        TCountCase{"NothingShared", {{1, 5}, {3, 1}}, {{2, 5}, {4, 4}}, 4, 4, 0},
        TCountCase{"FirstEndsEarlyTailOfSecondCounts", {{1, 5}}, {{1, 5}, {1, 6}, {2, 3}, {9, 9}}, 2, 7, 2},
        TCountCase{"SecondEndsEarlyTailOfFirstCounts", {{1, 5}, {1, 6}, {2, 3}, {9, 9}}, {{1, 5}}, 7, 2, 2},
        TCountCase{"FirstBelowEverythingOfSecond", {{-4, 0}}, {{1, 1}, {1, 2}, {5, 0}}, 2, 5, 0},
        TCountCase{"SecondAboveEverythingOfFirst", {{1, 1}, {1, 2}, {5, 0}}, {{8, 0}, {9, 1}}, 5, 4, 0},
        TCountCase{"NegativeParts", {{-3, -1}, {-3, 4}, {0, 0}}, {{-3, 4}, {0, 1}}, 5, 4, 3},
        // The undefined pair stands before every list, so a first part equal to it weighs 1.
        TCountCase{"UndefinedFirstPartIsACode", {{UndefInteger, 0}}, {{UndefInteger, 0}}, 1, 1, 1}),
    [](const ::testing::TestParamInfo<TCountCase>& p) { return std::string(p.param.Name); });

TEST(CountCommonCodes, ReadsOnlyTheGivenRangeOfTheFirstList) {
  const auto a = List({{1, 1}, {2, 2}, {3, 3}, {4, 4}}), b = List({{1, 1}, {3, 3}});
  int32_t na, nb, common;
  // Items 2 to 3 of the first list weigh 4, and the second list is read whole and weighs 4 as
  // well. They share the first part 3 and the pair {3,3}. The reversed range 3 to 2 below counts
  // as an empty list.
  CountCommonCodes(*a, *b, na, nb, common, 2, 3);
  EXPECT_EQ(na, 4);
  EXPECT_EQ(nb, 4);
  EXPECT_EQ(common, 2);
  CountCommonCodes(*a, *b, na, nb, common, 3, 2);
  EXPECT_EQ(na + nb + common, 0);
}

// Weights by plain set arithmetic: distinct first parts plus distinct records.
void Reference(const TVirtArray& a, const TVirtArray& b, int32_t& na, int32_t& nb, int32_t& common) {
  // Sets drop repeated entries by themselves, so this reference does not depend on the order of
  // the lists.
  const auto sets = [](const TVirtArray& l, std::set<int32_t>& firsts,
                       std::set<std::pair<int32_t, int32_t>>& all) {
    for (uint32_t k = 1; k <= l.MaxIndex(); ++k) {
      int32_t pair[2];
      l.GetItem(k, pair);
      firsts.insert(pair[0]);
      all.insert({pair[0], pair[1]});
    }
  };
  std::set<int32_t> fa, fb;
  std::set<std::pair<int32_t, int32_t>> ra, rb;
  sets(a, fa, ra);
  sets(b, fb, rb);
  na = static_cast<int32_t>(fa.size() + ra.size());
  nb = static_cast<int32_t>(fb.size() + rb.size());
  common = 0;
  // Each comparison adds 0 or 1, first for the shared first parts and then for the shared pairs.
  for (int32_t f : fa) common += fb.count(f) > 0;
  for (const auto& r : ra) common += rb.count(r) > 0;
}

TEST(CountCommonCodes, RealCodeListsGiveTheSetArithmeticWeights) {
  const char* path = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
  ASSERT_TRUE(std::ifstream(path).good()) << path;
  auto molecules = ReadSdFile(path);
  std::vector<std::unique_ptr<TVirtArray>> lists;
  for (auto& m : molecules) {
    if (m->FAtom->NAtoms() == 0) continue;
    DrawingServices().CalculateAllIndeces(*m);
    lists.push_back(m->FragmentCodeList()->Clone());
  }
  // Fails early if the file yields too few lists for a meaningful comparison.
  ASSERT_GT(lists.size(), 150u);
  size_t pairs = 0;
  // Pairs each list with itself, with the next one and with the one seven places on, wrapping
  // round at the end. Step 0 covers identical lists, where all three weights must agree.
  for (size_t i = 0; i < lists.size(); ++i)
    for (size_t step : {size_t{0}, size_t{1}, size_t{7}}) {
      const TVirtArray& a = *lists[i];
      const TVirtArray& b = *lists[(i + step) % lists.size()];
      // CountCommonCodes gives zeros when a list is empty, while Reference would still weigh the
      // other one, so such pairs are left out.
      if (a.MaxIndex() == 0 || b.MaxIndex() == 0) continue;
      int32_t na, nb, common, rna, rnb, rcommon;
      CountCommonCodes(a, b, na, nb, common, 1, static_cast<int32_t>(a.MaxIndex()));
      Reference(a, b, rna, rnb, rcommon);
      EXPECT_EQ(na, rna) << i << " " << step;
      EXPECT_EQ(nb, rnb) << i << " " << step;
      EXPECT_EQ(common, rcommon) << i << " " << step;
      ++pairs;
    }
  // Makes sure that the skipping above has not left the test nearly without pairs.
  EXPECT_GT(pairs, 400u);
}

}  // namespace
