// The code tree in the records: adding paths, the statistics, and building without moving records.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/codetreebuilder.h"
#include "analysis/tests/spheretestsupport.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"

namespace {

// Checks the tree that TSpheresCodes keeps in its records: the order and links of the records,
// their statistics, and the bulk builder. Add sends one path of codes with its value through
// AnalizeCode, and View reads a record back for comparison. The builder tests give the same random
// paths to TCodeTreeBuilder and to one-by-one insertion and compare the raw bytes. The tests share
// one scratch folder, so each file needs a name of its own.
const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

struct TRecordView {
  int32_t Code, AddrNext;
  int NumObsNext;
  TValueRecord Stats;
};

// GetRecord leaves r unset for an invalid index, so the tests assert MaxIndex before they look at
// records.
TRecordView View(const TSpheresCodes& t, uint32_t i) {
  TCodeRecord r;
  t.GetRecord(i, r);
  return {r.Code, r.AddrNext, r.NumObsNext, t.GetData(i)};
}

// The path is taken by value because AnalizeCode gets a non-const pointer. The molecule is empty
// and the file null, so no fragments are stored.
void Add(TSpheresCodes& t, std::vector<int32_t> path, float value) {
  TEditedMolecule em;
  TListar spheres(1);
  t.AnalizeCode(value, static_cast<int>(path.size()), path.data(), em, nullptr, spheres, 1);
}

// Each test starts with an empty tree in a file named after it, with values, at most 3 spheres and
// expansion switched on.
class CodeTree : public ::testing::Test {
 protected:
  void SetUp() override {
    FTree = NewCodeFile(Scratch(), ::testing::UnitTest::GetInstance()->current_test_info()->name(), sdValues,
                        3, 1);
    FTree->SetExpandEnabled(true);
  }
  std::unique_ptr<TSpheresCodes> FTree;
};

TEST_F(CodeTree, AddsTheRecordsOfAPathInOrder) {
  // One record per level: 5 links to its first child, record 2, and 7 ends the path with -1. The
  // value counts on both levels.
  Add(*FTree, {5, 7}, 1.0f);
  ASSERT_EQ(FTree->MaxIndex(), 2u);
  EXPECT_EQ(FTree->NumberFirst(), 1);
  const TRecordView r1 = View(*FTree, 1), r2 = View(*FTree, 2);
  EXPECT_EQ(r1.Code, 5);
  EXPECT_EQ(r1.AddrNext, 2);
  EXPECT_EQ(r1.NumObsNext, 1);
  EXPECT_EQ(r2.Code, 7);
  EXPECT_EQ(r2.AddrNext, -1);
  EXPECT_EQ(r2.NumObsNext, 0);
  EXPECT_EQ(r1.Stats.Nobs, 1);
  EXPECT_EQ(r2.Stats.Nobs, 1);
  EXPECT_EQ(r1.Stats.Middle, 1.0f);
  EXPECT_EQ(r2.Stats.Middle, 1.0f);

  // Siblings stay in ascending order, so 3 takes place 2 and 7 moves to 3, while the parent still
  // links to 2, now with two children. Its mean is (1 + 3) / 2 = 2 and its dispersion sqrt((2 -
  // 3)^2 / 1) = 1.
  Add(*FTree, {5, 3}, 3.0f);
  ASSERT_EQ(FTree->MaxIndex(), 3u);
  const TRecordView p = View(*FTree, 1);
  EXPECT_EQ(p.Stats.Nobs, 2);
  EXPECT_EQ(p.Stats.Middle, 2.0f);
  EXPECT_EQ(p.Stats.Disp, 1.0f);
  EXPECT_EQ(p.Stats.MinValue, 1.0f);
  EXPECT_EQ(p.Stats.MaxValue, 3.0f);
  EXPECT_EQ(p.NumObsNext, 2);
  EXPECT_EQ(p.AddrNext, 2);
  EXPECT_EQ(View(*FTree, 2).Code, 3);
  EXPECT_EQ(View(*FTree, 3).Code, 7);

  // A new first-level record goes before record 1; every link but -1 moves with its record.
  Add(*FTree, {4}, 2.0f);
  ASSERT_EQ(FTree->MaxIndex(), 4u);
  EXPECT_EQ(FTree->NumberFirst(), 2);
  EXPECT_EQ(View(*FTree, 1).Code, 4);
  EXPECT_EQ(View(*FTree, 1).AddrNext, -1);
  EXPECT_EQ(View(*FTree, 2).Code, 5);
  EXPECT_EQ(View(*FTree, 2).AddrNext, 3);
  EXPECT_EQ(View(*FTree, 3).AddrNext, -1);
  EXPECT_EQ(View(*FTree, 4).AddrNext, -1);
}

TEST_F(CodeTree, WithoutExpansionOnlyStatisticsChange) {
  Add(*FTree, {5, 7}, 1.0f);
  FTree->SetExpandEnabled(false);
  // Code 5 exists and takes the value; 3 and 6 do not, and without expansion they are not added.
  Add(*FTree, {5, 3}, 3.0f);
  Add(*FTree, {6}, 3.0f);
  ASSERT_EQ(FTree->MaxIndex(), 2u);
  EXPECT_EQ(View(*FTree, 1).Stats.Nobs, 2);
  EXPECT_EQ(View(*FTree, 2).Stats.Nobs, 1);
}

TEST_F(CodeTree, AnUndefinedValueMakesRecordsWithoutObservations) {
  Add(*FTree, {5}, 1.0f);
  Add(*FTree, {5}, UndefReal);
  // An undefined value still creates the missing records 6 and 2 but counts on neither of them.
  Add(*FTree, {6, 2}, UndefReal);
  ASSERT_EQ(FTree->MaxIndex(), 3u);
  EXPECT_EQ(View(*FTree, 1).Stats.Nobs, 1);
  EXPECT_EQ(View(*FTree, 1).Stats.Middle, 1.0f);
  EXPECT_EQ(View(*FTree, 2).Stats.Nobs, 0);
  EXPECT_EQ(View(*FTree, 3).Stats.Nobs, 0);
}

TEST_F(CodeTree, APathLongerThanTheMaximalSphereIsCut) {
  Add(*FTree, {1, 2, 3, 4, 5}, 1.0f);
  ASSERT_EQ(FTree->MaxIndex(), 3u);
  EXPECT_EQ(View(*FTree, 3).Code, 3);
  EXPECT_EQ(View(*FTree, 3).AddrNext, -1);
}

// A record made as the last of a path never gets children: the deeper levels are not stored.
TEST_F(CodeTree, ALastRecordNeverGetsChildren) {
  Add(*FTree, {5}, 1.0f);
  Add(*FTree, {5, 7}, 2.0f);
  ASSERT_EQ(FTree->MaxIndex(), 1u);
  EXPECT_EQ(View(*FTree, 1).Stats.Nobs, 2);
}

// Repeats the recurrence in float variables, rounding at the same points, because the comparison
// is exact. For the second value, mid = (0.1 + 7.25) / 2 = 3.675, and since m1 is 0, disp is
// |3.675 - 7.25| = 3.575.
TEST(CodeTreeStatistics, DispersionIsTheSinglePrecisionRecurrence) {
  const std::vector<float> values{0.1f, 7.25f, -3.5f, 1e3f, 2.2f, 2.2f, 19.75f, -0.001f, 5.5f};
  TValueRecord s{};
  float middle = 0, disp = 0;
  for (size_t k = 0; k < values.size(); ++k) {
    TSpheresCodes::AddObservation(s, values[k]);
    const float x = values[k];
    if (k == 0) {
      middle = x;
      disp = 0;
    } else {
      const auto m = static_cast<float>(k);
      const float mid = (m * middle + x) / (m + 1.0f);
      const float d = mid - x;
      const float m1 = m - 1.0f;
      const float dd = disp * disp;
      const float sum = m1 * dd + d * d;
      disp = std::sqrt(sum / m);
      middle = mid;
    }
    EXPECT_EQ(s.Middle, middle) << k;
    EXPECT_EQ(s.Disp, disp) << k;
  }
  EXPECT_EQ(s.Nobs, static_cast<int32_t>(values.size()));
  EXPECT_EQ(s.MinValue, -3.5f);
  EXPECT_EQ(s.MaxValue, 1e3f);
}

// Repeated and close values: the Single recurrence may round the mean just outside the range of
// the values, where it is kept.
TEST(CodeTreeStatistics, TheMeanStaysWithinTheRangeOfTheValues) {
  for (const float value : {-0.05617f, 0.077507f, -0.388712f, 0.1f}) {
    TValueRecord s{};
    int outside = 0;
    for (int k = 0; k < 500; ++k) {
      TSpheresCodes::AddObservation(s, value + (k % 3 == 0 ? 0.0f : 1e-7f));
      outside += s.Middle < s.MinValue || s.Middle > s.MaxValue;
    }
    EXPECT_EQ(outside, 0) << value;
  }
}

// The number of first-level records is kept outside the records, so it is appended to take part in
// the comparison.
std::string RecordBytes(const TSpheresCodes& t) {
  return std::string(reinterpret_cast<const char*>(t.Memory()), t.MemSize()) + "/" +
         std::to_string(t.NumberFirst());
}

// Building through groups gives byte for byte the records that inserting one by one gives, also
// when it continues a tree read from a file.
TEST(CodeTreeBuilder, GivesTheRecordsOfInsertingOneByOne) {
  std::mt19937 random(124);
  for (int round = 0; round < 20; ++round) {
    const int32_t description = sdValues | (round % 2 ? sdStructures : 0);
    auto literal = NewCodeFile(Scratch(), "literal" + std::to_string(round), description, 6, 1);
    auto grouped = NewCodeFile(Scratch(), "grouped" + std::to_string(round), description, 6, 1);
    literal->SetExpandEnabled(true);
    // Between 2 and 6 different codes, centred on zero: an alphabet of 5 gives -2 to 2. So few
    // codes make many paths share their beginnings.
    const int alphabet = 2 + round % 5;
    auto randomPath = [&] {
      // Lengths run from 1 to 7 while the files hold 6 spheres, so the cut of long paths is tested
      // too.
      std::vector<int32_t> path(1 + random() % 7);
      for (int32_t& c : path) c = static_cast<int32_t>(random() % alphabet) - alphabet / 2;
      // One path in four starts at the lowest int32 values, where a wrong signed comparison would
      // change the order.
      if (random() % 4 == 0) path[0] = static_cast<int32_t>(0x80000000u + random() % 3);
      return path;
    };
    // The second part loads what the first has stored, which tests continuing an existing tree.
    for (int part = 0; part < 2; ++part) {
      TCodeTreeBuilder builder;
      ASSERT_TRUE(builder.Load(*grouped));
      for (int k = 0; k < 60; ++k) {
        const std::vector<int32_t> path = randomPath();
        const float value = random() % 9 == 0 ? UndefReal : static_cast<float>(random() % 100) / 8.0f;
        Add(*literal, path, value);
        // Without a structure file the literal insertion leaves the addresses undefined.
        builder.AddPath(value, static_cast<int>(path.size()), path.data(), [](int) { return UndefInteger; });
      }
      builder.Store(*grouped);
      ASSERT_EQ(RecordBytes(*grouped), RecordBytes(*literal)) << "round " << round << " part " << part;
    }
  }
}

TEST(CodeTreeBuilder, RefusesRecordsThatAreNotSuchATree) {
  auto tree = NewCodeFile(Scratch(), "irregular", sdValues, 3, 1);
  tree->SetExpandEnabled(true);
  Add(*tree, {5, 7}, 1.0f);
  Add(*tree, {6, 7}, 1.0f);
  TCodeTreeBuilder builder;
  ASSERT_TRUE(builder.Load(*tree));
  TCodeRecord r;
  // The records are 5, 6, 7, 7, and record 2 properly links to 4. The second change restores that
  // link but sets the child count to 0, so link and count contradict each other.
  tree->GetRecord(2, r);
  r.AddrNext = 3;  // both first-level records claim the same child
  tree->SetRecord(2, r);
  EXPECT_FALSE(builder.Load(*tree));
  tree->GetRecord(2, r);
  r.AddrNext = 4;
  r.NumObsNext = 0;
  tree->SetRecord(2, r);
  EXPECT_FALSE(builder.Load(*tree));
}

}  // namespace
