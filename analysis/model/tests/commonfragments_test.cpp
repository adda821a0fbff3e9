/*
 * Runs the common-fragment search on small SMILES sets and checks the sizes of the fragments, the
 * progress reports, cancelling and the temp folder afterwards. The tests go through Search, which
 * feeds a record set to FindCommonFragments; the source-failure test calls that function directly
 * to put a failing source in between. A progress callback that returns true cancels: the search
 * then returns false and leaves the result empty. Failures of the source or of the temp file come
 * out as exceptions instead.
 */
#include "analysis/model/commonfragments.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "analysis/model/tests/recordset.h"
#include "core/tests/scratchfolder.h"
#include "molecule/bondarray.h"
#include "platform/rtl/exception.h"

namespace {

using TFragments = std::vector<std::unique_ptr<TSimpleMolecule>>;

// Set is taken by plain reference because the closure from Source moves the set's read position;
// the set must outlive the search.
bool Search(TSmilesRecordSet& Set, const TCommonFragmentOptions& Options, TFragments& Result,
            const TFragmentProgressProc& Progress = nullptr) {
  return FindCommonFragments(Result, Options, Progress, Set.Source());
}

std::pair<uint32_t, uint32_t> Size(const TSimpleMolecule& M) {
  return {M.FAtom->NAtoms(), M.FBond->NBonds()};
}

struct TFragmentCase {
  const char* Name;
  std::vector<std::string> Smiles;
  TCommonFragmentOptions Options;
  // The atoms and bonds of the fragments found, largest first.
  std::vector<std::pair<uint32_t, uint32_t>> Sizes;
};

class CommonFragmentCases : public ::testing::TestWithParam<TFragmentCase> {};

// The size lists are compared whole, so a case also fixes the order of the fragments and allows no
// extra one. Empty Sizes means a search that succeeds and finds nothing.
TEST_P(CommonFragmentCases, FindsTheLargestSharedFragments) {
  const TFragmentCase& c = GetParam();
  TSmilesRecordSet set(c.Smiles);
  TFragments result;
  ASSERT_TRUE(Search(set, c.Options, result));
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  for (const auto& m : result) sizes.push_back(Size(*m));
  EXPECT_EQ(sizes, c.Sizes);
}

// The flags are positional. For benzene and pyridine, Plain finds nothing, since neither ring
// matches as a whole; the second flag lets nitrogen match carbon, giving 6 atoms and 6 bonds;
// clearing the third allows cut rings, giving the five carbons beside the nitrogen with their 4
// bonds.
constexpr TCommonFragmentOptions Plain{false, false, true, false};
constexpr TCommonFragmentOptions AtomsEqual{false, true, true, false};
constexpr TCommonFragmentOptions RingsCut{false, false, false, false};
constexpr TCommonFragmentOptions Topology{true, true, true, false};

// A single ring atom may end a fragment even when rings stay whole: in
// SharedSideChainWithOneRingAtom the four atoms of OC(=O)C plus the ring carbon they hang on make
// 5 atoms and 4 bonds.
INSTANTIATE_TEST_SUITE_P(
    Sets, CommonFragmentCases,
    ::testing::Values(
        TFragmentCase{"OneRecordGivesItself", {"OCCc1ccccc1"}, Plain, {{9, 9}}},
        TFragmentCase{"OneChainGivesItself", {"CC(C)CC(=O)N"}, Plain, {{7, 6}}},
        TFragmentCase{
            "BenzeneAndPyridineWithAtomEquivalence", {"c1ccccc1", "c1ccncc1"}, AtomsEqual, {{6, 6}}},
        TFragmentCase{"BenzeneAndPyridineKeepTheirRingsApart", {"c1ccccc1", "c1ccncc1"}, Plain, {}},
        TFragmentCase{
            "BenzeneAndPyridineShareAChainWhenRingsMayBeCut", {"c1ccccc1", "c1ccncc1"}, RingsCut, {{5, 4}}},
        TFragmentCase{
            "SharedSideChainWithOneRingAtom", {"OC(=O)Cc1ccccc1", "OC(=O)Cc1ccncc1"}, Plain, {{5, 4}}},
        TFragmentCase{"NothingShared", {"CCC", "NN"}, Plain, {}},
        TFragmentCase{"TopologyOfTwoRings", {"C1CCCCC1C", "c1ccccc1O"}, Topology, {{7, 7}}},
        TFragmentCase{"EmptyRecordIsPassedOver", {"CCO", "", "OCCC"}, Plain, {{3, 2}}}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST(CommonFragments, AromaticRingsKeptWholeAppearOnlyWhole) {
  TSmilesRecordSet set({"Oc1ccccc1CC(=O)O", "Nc1ccncc1CC(=O)O", "c1ccc2ccccc2c1CC(O)=O"});
  for (bool whole : {true, false}) {
    TFragments result;
    ASSERT_TRUE(Search(set, {false, false, whole, false}, result));
    // Without this check an empty result would pass the whole-rings run, as partial would stay
    // false. The flag gathers over all fragments, so one cut ring is enough to set it.
    ASSERT_FALSE(result.empty());
    bool partial = false;
    for (const auto& m : result)
      for (uint32_t b = 1; b <= m->FBond->NBonds(); ++b)
        partial |= m->FBond->TB(b) == btAromatic && m->FBond->DB(b) != 2 && m->FBond->DB(b) != 3;
    EXPECT_EQ(partial, !whole) << "aromatic rings whole: " << whole;
  }
}

TEST(CommonFragments, CancelGivesNoResult) {
  TSmilesRecordSet set({"OCCc1ccccc1", "OCCc1ccccc1C"});
  TFragments result;
  // A molecule left over from before shows that a cancelled search empties the result rather than
  // just adding nothing to it.
  result.push_back(std::make_unique<TSimpleMolecule>());
  int calls = 0;
  EXPECT_FALSE(Search(set, Plain, result, [&](int32_t, int32_t, const AnsiString&) { return ++calls == 1; }));
  EXPECT_TRUE(result.empty());
  EXPECT_EQ(calls, 1);
}

TEST(CommonFragments, LargeSmallestStructureShowsMovingProgressAndCancels) {
  // 70 atoms: more subsets than any integer counter holds.
  TSmilesRecordSet set({std::string(70, 'C')});
  // 70 atoms have 2^70 subsets, so the total is reported as INT_MAX. The first report carries 1,
  // the next four 1000, 2000, 3000 and 4000; the fifth call cancels, without which the search
  // would not end in any useful time.
  std::vector<std::pair<int32_t, int32_t>> calls;
  TFragments result;
  const bool finished =
      Search(set, Plain, result, [&](int32_t current, int32_t total, const AnsiString& text) {
        EXPECT_EQ(text, "Generation of fragments- step 1 out of 1");
        calls.emplace_back(current, total);
        return calls.size() == 5;
      });
  EXPECT_FALSE(finished);
  EXPECT_TRUE(result.empty());
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0], std::make_pair(1, INT_MAX));
  for (size_t k = 1; k < calls.size(); ++k) {
    EXPECT_EQ(calls[k].first, static_cast<int32_t>(1000 * k));
    EXPECT_EQ(calls[k].second, INT_MAX);
  }
}

TEST(CommonFragments, CancelReachesTheBondDeletionsOfOneFragment) {
  // Pyrene's whole ring system, its rings free to be cut: 2^19 bond deletions for the first subset.
  TSmilesRecordSet set({"c1cc2ccc3cccc4ccc(c1)c2c34"});
  // Cancelling at the second call keeps the test short only if progress is also reported between
  // bond deletions; a search that reported just once per subset would first work through all the
  // deletions of this one.
  int calls = 0;
  TFragments result;
  EXPECT_FALSE(Search(set, RingsCut, result, [&](int32_t, int32_t, const AnsiString&) { return ++calls == 2; }));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(result.empty());
}

TEST(CommonFragments, ProgressTotalIsTheSubsetCountWhenItFits) {
  TSmilesRecordSet set({"CCCC(C)O"});
  std::vector<std::pair<int32_t, int32_t>> calls;
  TFragments result;
  ASSERT_TRUE(Search(set, Plain, result, [&](int32_t current, int32_t total, const AnsiString&) {
    calls.emplace_back(current, total);
    return false;
  }));
  // Six atoms give 2^6 = 64 subsets, which fits the counter and is passed as the real total. The
  // run ends before subset 1000, so the report for subset 1 is the only one.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_pair(1, 64));
}

// FFolder must be declared before FScope: FScope takes its path on construction, and destruction
// in reverse order restores TMPDIR before the folder object goes.
class ScratchFileTest : public ::testing::Test {
 protected:
  bool Empty() const { return std::filesystem::is_empty(FFolder.Path()); }
  ScratchFolder FFolder;
  TTempFolderScope FScope{FFolder.Path()};
};

TEST_F(ScratchFileTest, NoScratchFileRemainsAfterSuccessCancelOrFailure) {
  TSmilesRecordSet set({"OCCc1ccccc1", "OCCc1ccccc1C"});
  TFragments result;
  EXPECT_TRUE(Search(set, Plain, result));
  EXPECT_FALSE(result.empty());
  EXPECT_TRUE(Empty());

  int calls = 0;
  EXPECT_FALSE(Search(set, Plain, result, [&](int32_t, int32_t, const AnsiString&) { return ++calls == 1; }));
  EXPECT_TRUE(Empty());

  // The structure source fails in the record pass, after the fragments went to the file.
  TGetStructureProc inner = set.Source();
  // Calls with a null molecule are rewinds. The first is passed on and the second throws, so the
  // search gets through its first pass and fails in the next.
  int rewinds = 0;
  const TGetStructureProc failing = [&](TSimpleMolecule* m, int32_t rec) {
    if (m == nullptr && ++rewinds == 2) throw std::runtime_error("record source failed");
    return inner(m, rec);
  };
  EXPECT_THROW(FindCommonFragments(result, Plain, nullptr, failing), std::runtime_error);
  EXPECT_TRUE(Empty());
}

TEST(CommonFragments, TempFolderThatRefusesTheFileIsAFailure) {
  // The scope must exist before the search starts, as the file is created during it. The missing
  // folder has to surface as an exception, not as a false return, which would look like a cancel.
  TTempFolderScope scope("/nonexistent/zarn-no-folder");
  TSmilesRecordSet set({"CCO"});
  TFragments result;
  EXPECT_THROW(Search(set, Plain, result), EFCreateError);
}

TEST(CommonFragments, FragmentKeysCompareCodesThenWeight) {
  // The keys a and b differ only after the third field and must compare equal. The -2 in c checks
  // that fields are signed: read as unsigned it would sort above the 2 in a. In d the third field
  // decides, 3 against 4.
  const int32_t a[7] = {1, 2, 3, 9, 9, 9, 9}, b[7] = {1, 2, 3, 0, 0, 0, 0}, c[7] = {1, -2, 3, 0, 0, 0, 0},
                d[7] = {1, 2, 4, 0, 0, 0, 0};
  EXPECT_EQ(CompareFragmentKeys(a, b), 0);
  EXPECT_GT(CompareFragmentKeys(a, c), 0);
  EXPECT_LT(CompareFragmentKeys(a, d), 0);
}

}  // namespace
