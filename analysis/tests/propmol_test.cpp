#include "analysis/propmol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tests/allocationcount.h"
#include "formats/smiles/smilesparser.h"

namespace {

std::unique_ptr<TSimpleMolecule> Mol(const char* Smiles) {
  auto m = std::make_unique<TSimpleMolecule>();
  EXPECT_TRUE(SmilesToMolecule(Smiles, *m, false)) << Smiles;
  m->DefineConn();
  return m;
}

std::unique_ptr<TListar> List(const std::vector<int>& Items) {
  auto l = std::make_unique<TListar>(static_cast<uint32_t>(Items.size()));
  for (size_t i = 0; i < Items.size(); ++i)
    l->PutData(static_cast<uint32_t>(i + 1), static_cast<uint16_t>(Items[i]));
  return l;
}

// Prepares Query with Labels; the labels list lives with the query.
struct TQuery {
  std::unique_ptr<TListar> Labels;
  TPropertyMolecule Mol;
  int Status;
  TQuery(const char* Smiles, const std::vector<int>& LabelAtoms, bool Conserve = false)
      : Labels(List(LabelAtoms)) {
    Mol.FIsConserveDistance = Conserve;
    Status = Mol.PrepareQuery(::Mol(Smiles).get(), Labels.get());
  }
};

TEST(PropertyMolecule, PrepareQueryResults) {
  const auto labels = List({1});
  TPropertyMolecule m;
  EXPECT_EQ(m.PrepareQuery(nullptr, labels.get()), -1);
  TSimpleMolecule empty;
  EXPECT_EQ(m.PrepareQuery(&empty, labels.get()), -1);
  EXPECT_EQ(m.PrepareQuery(Mol("C.O").get(), labels.get()), -2);
  EXPECT_FALSE(m.QueryPrepared());
  EXPECT_EQ(m.PrepareQuery(Mol("CO").get(), labels.get()), 0);
  EXPECT_TRUE(m.QueryPrepared());
  // An unlabelled hydrogen is no piece of its own: it folds into its neighbour.
  EXPECT_EQ(m.PrepareQuery(Mol("C[H]").get(), labels.get()), 0);
}

// Running out of memory anywhere in the preparation (the query copy, the matcher's tables, the
// labels' distance table) gives -3: the query is then not prepared, every search finds nothing, and
// the same object prepares the query again. An allocation that may fail without harm (a sort's
// scratch buffer) leaves the preparation whole.
TEST(PropertyMolecule, PrepareQueryGivesMinusThreeWhenMemoryRunsOut) {
  const auto labels = List({1, 4});
  const auto query = Mol("CCC(N)O");
  const auto assigned = List({1, 4});
  auto findsTheRow = [&](TPropertyMolecule& m) {
    auto target = Mol("CCC(N)O");
    const std::unique_ptr<TListar> row = m.MultiAtomPropertySearch(*target, assigned.get());
    return row != nullptr && row->MaxIndex() == 2 && row->Data(1) == 1 && row->Data(2) == 4;
  };
  int allocations = 0;
  {
    TPropertyMolecule m;
    m.FIsConserveDistance = true;
    AllocationCount count;
    ASSERT_EQ(m.PrepareQuery(query.get(), labels.get()), 0);
    allocations = count.Count();
  }
  int failures = 0;
  for (int failAt = 1; failAt <= allocations; ++failAt) {
    TPropertyMolecule m;
    m.FIsConserveDistance = true;
    int status = 0;
    {
      AllocationCount count(failAt);
      status = m.PrepareQuery(query.get(), labels.get());
    }
    if (status == 0) {
      EXPECT_TRUE(findsTheRow(m)) << "allocation " << failAt << " failed, yet prepared";
      continue;
    }
    ++failures;
    EXPECT_EQ(status, -3) << "allocation " << failAt << " of " << allocations;
    EXPECT_FALSE(m.QueryPrepared()) << failAt;
    auto target = Mol("CCC(N)O");
    EXPECT_EQ(m.MultiAtomPropertySearch(*target, assigned.get()), nullptr) << failAt;
    m.FIsConserveDistance = true;
    ASSERT_EQ(m.PrepareQuery(query.get(), labels.get()), 0) << failAt;
    EXPECT_TRUE(findsTheRow(m)) << failAt;
  }
  EXPECT_GT(failures, allocations / 2);
}

struct TSingleCase {
  const char* Name;
  const char* Query;
  int Label;
  const char* Target;
  std::vector<int> Assigned;
  int Expected;
};

class SingleAtomSearch : public ::testing::TestWithParam<TSingleCase> {};

TEST_P(SingleAtomSearch, FindsTheAssignedTargetAtom) {
  const TSingleCase& c = GetParam();
  TQuery q(c.Query, {c.Label});
  ASSERT_EQ(q.Status, 0);
  const auto assigned = List(c.Assigned);
  auto target = Mol(c.Target);
  EXPECT_EQ(q.Mol.SingleAtomPropertySearch(*target, assigned.get()), c.Expected);
}

// CCOCCCO: atoms 3 (ether) and 7 (hydroxyl) are oxygens bonded to carbon.
const TSingleCase SingleCases[] = {
    {"HydroxylOnAssignedAtom7", "CO", 2, "CCOCCCO", {7}, 7},
    {"EquivalentAtomsWithoutAssignment", "CO", 2, "CCOCCCO", {1, 2}, 0},
    {"EitherAssignedOxygen", "CO", 2, "CCOCCCO", {3, 7}, 3},
    {"LabelOnCarbonNextToAssignedOxygen", "CO", 1, "CCOCCCO", {6}, 6},
    {"LabelledHydrogenFallsOnAnAssignedHydrogen", "C[H]", 2, "[H]C([H])([H])O", {4}, 4},
    {"LabelledHydrogenNotOnOxygen", "C[H]", 2, "[H]C([H])([H])O", {5}, 0},
    // The labelled hydrogen still counts: the query carbon carries three hydrogens.
    {"LabelledHydrogenCountsOnItsCarbon", "[H]C([H])([H])C", 1, "[H]C([H])(C)C", {1, 3}, 0},
    {"OneDrawnHydrogenFitsAMethylene", "[H]CC", 1, "[H]C([H])(C)C", {1, 3}, 1},
    {"LabelledHydrogenOnAMethyl", "[H]C([H])([H])C", 1, "[H]C([H])([H])C", {3}, 3},
    {"LoneAtomQuery", "O", 1, "CCOCCCO", {7}, 7},
    {"AtomZeroAndBeyondTheStructure", "CO", 2, "CCOCCCO", {0, 8, 65535}, 0},
    {"NoAssignment", "CO", 2, "CCOCCCO", {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, SingleAtomSearch, ::testing::ValuesIn(SingleCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TMultiCase {
  const char* Name;
  const char* Query;
  std::vector<int> Labels;
  bool Conserve;
  const char* Target;
  std::vector<int> Assigned;
  std::vector<int> Expected;  // empty: nil
};

class MultiAtomSearch : public ::testing::TestWithParam<TMultiCase> {};

TEST_P(MultiAtomSearch, GivesTheFirstMatchingRow) {
  const TMultiCase& c = GetParam();
  TQuery q(c.Query, c.Labels, c.Conserve);
  ASSERT_EQ(q.Status, 0);
  const auto assigned = List(c.Assigned);
  auto target = Mol(c.Target);
  const std::unique_ptr<TListar> row = q.Mol.MultiAtomPropertySearch(*target, assigned.get());
  std::vector<int> got;
  if (row)
    for (uint32_t i = 1; i <= row->MaxIndex(); ++i) got.push_back(row->Data(i));
  EXPECT_EQ(row != nullptr, !c.Expected.empty());
  EXPECT_EQ(got, c.Expected);
}

// Butane's ends are three bonds apart: in cyclohexane atoms 1 and 4 are too; in cyclopentane
// atoms 1 and 3 are two bonds apart, yet the long way round they end a chain of four.
const TMultiCase MultiCases[] = {
    {"ThreeBondsApartKept", "CCCC", {1, 4}, true, "C1CCCCC1", {1, 4}, {1, 4}},
    {"TwoBondsApartRefusedWithDistances", "CCCC", {1, 4}, true, "C1CCCC1", {1, 3}, {}},
    {"TwoBondsApartWithoutDistances", "CCCC", {1, 4}, false, "C1CCCC1", {1, 3}, {1, 3}},
    {"SecondRowMatches", "CCCC", {1, 4}, true, "C1CCCC1C", {1, 3, 2, 6}, {2, 6}},
    {"UnlabelledAtomsStayOffTheRow", "CCC", {1, 3}, false, "CCCC", {1, 2}, {}},
    {"TwoLabelledHydrogensOnOneCarbon", "[H]C([H])O", {1, 3}, false, "[H]C([H])([H])O", {1, 4}, {1, 4}},
    {"HydrogenRowOnOxygenFails", "[H]C([H])O", {1, 3}, false, "[H]C([H])([H])O", {1, 5}, {}},
    {"AtomListShorterThanTheLabels", "CCCC", {1, 4}, false, "C1CCCCC1", {1}, {}},
    {"RowOutsideTheStructure", "CC", {1, 2}, false, "CC", {0, 1, 1, 3, 2, 65535}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MultiAtomSearch, ::testing::ValuesIn(MultiCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PropertyMolecule, DistancesBetweenLabelsAreStoredBothWays) {
  TQuery q("CCCCO", {1, 4, 5}, true);
  ASSERT_EQ(q.Status, 0);
  EXPECT_EQ(q.Mol.GetDistance(1, 2), 3);
  EXPECT_EQ(q.Mol.GetDistance(2, 1), 3);
  EXPECT_EQ(q.Mol.GetDistance(1, 3), 4);
  EXPECT_EQ(q.Mol.GetDistance(2, 3), 1);
  EXPECT_EQ(q.Mol.GetDistance(3, 3), 0);
  TQuery one("CCCCO", {1}, true);
  EXPECT_FALSE(one.Mol.FIsConserveDistance);
}

}  // namespace

namespace {

// The mirror image of a drawn stereocentre matches exactly only after the target's wedges are
// exchanged, which the replace option allows.
TEST(PropertyMolecule, MirrorImageMatchesAfterTheWedgeExchange) {
  for (const TOption12Flags option : {ss_Exact, ss_Replace}) {
    const auto labels = List({4});
    TPropertyMolecule m;
    m.FIOPT12 = option;
    ASSERT_EQ(m.PrepareQuery(Mol("C[C@H](N)O").get(), labels.get()), 0);
    const auto assigned = List({4});
    auto same = Mol("C[C@H](N)O");
    EXPECT_EQ(m.SingleAtomPropertySearch(*same, assigned.get()), 4) << option;
    auto mirror = Mol("C[C@@H](N)O");
    EXPECT_EQ(m.SingleAtomPropertySearch(*mirror, assigned.get()), option == ss_Replace ? 4 : 0) << option;
  }
}

}  // namespace
