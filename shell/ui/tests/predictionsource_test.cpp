// The values a record gives a new prediction code file, and where the result windows of a run stand.
#include "shell/ui/predictionsource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/undef.h"
#include "records/singleentry.h"

namespace {

// PutData counts positions from 1, so the first number goes to position 1, not 0. The numbers are
// stored unchecked, which lets the tests pass 0 or atoms beyond the structure.
std::unique_ptr<TListar> Atoms(const std::vector<uint16_t>& Numbers) {
  auto list = std::make_unique<TListar>(static_cast<uint32_t>(Numbers.size()));
  for (size_t i = 0; i < Numbers.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), Numbers[i]);
  return list;
}

// An atom-assigned single real.
std::unique_ptr<TSingleEntry> Single(float Value, const std::vector<uint16_t>& Numbers) {
  auto value = std::make_unique<TSingleEntry>(nullptr, 3, 0, false, true, nullptr);
  value->FR[0] = Value;
  // The entry takes over the list here; nothing else frees it.
  value->FAAss = Atoms(Numbers);
  return value;
}

// An atom-assigned array of one column, a row a value and its atoms.
std::unique_ptr<TSingleEntry> Rows(int32_t Type,
                                   const std::vector<std::pair<float, std::vector<uint16_t>>>& Data) {
  auto value = std::make_unique<TSingleEntry>(nullptr, Type, 1, false, true, nullptr);
  for (size_t r = 0; r < Data.size(); ++r) {
    value->AddEmptyRow();
    // Rows count from 1 like the list positions, so Data[0] fills row 1.
    const auto row = static_cast<int32_t>(r + 1);
    value->SetPropValue(row, 1, "", Data[r].first);
    // This list belongs to the loop and is freed at the end of each pass, after SetAssignment has
    // been given it.
    const std::unique_ptr<TListar> atoms = Atoms(Data[r].second);
    value->SetAssignment(row, atoms.get());
  }
  return value;
}

// A found value with just the atoms in use, held in a vector so that a test can compare them
// directly.
struct TEntry {
  std::vector<uint16_t> Atoms;
  float Value;
};

// Runs AddAtomProperties on an empty table and returns what it added. The table is allocated at
// its full size beforehand, and n, starting at 0, comes back as the number of entries filled. Only
// the first ACount atoms of an entry are read.
std::vector<TEntry> Entries(const TSingleEntry& Value, uint32_t NAtoms, int32_t ACount) {
  std::vector<TAtomPropertyEntry> props(MaxPropertyEntries);
  int32_t n = 0;
  AddAtomProperties(Value, NAtoms, ACount, props, n);
  std::vector<TEntry> entries;
  for (int32_t i = 0; i < n; ++i) {
    const TAtomPropertyEntry& p = props[static_cast<size_t>(i)];
    entries.push_back({std::vector<uint16_t>(p.Atoms, p.Atoms + ACount), p.Value});
  }
  return entries;
}

TEST(PredictionValuesTest, ASingleValueGivesAnEntryForEachOfItsAtomsInsideTheStructure) {
  // With four atoms in the structure, 5 lies above the range and 0 below it, so 1 and 3 remain, in
  // list order.
  const auto value = Single(4.5f, {1, 5, 3, 0});
  const std::vector<TEntry> entries = Entries(*value, 4, 1);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Atoms, std::vector<uint16_t>{1});
  EXPECT_EQ(entries[1].Atoms, std::vector<uint16_t>{3});
  EXPECT_FLOAT_EQ(entries[1].Value, 4.5f);
  EXPECT_TRUE(Entries(*Single(UndefReal, {1, 2}), 4, 1).empty());
}

TEST(PredictionValuesTest, AGroupValueCountsOnlyWithExactlyTheFileAtomCount) {
  const std::vector<TEntry> pair = Entries(*Single(7.25f, {2, 3}), 4, 2);
  ASSERT_EQ(pair.size(), 1u);
  EXPECT_EQ(pair[0].Atoms, (std::vector<uint16_t>{2, 3}));
  EXPECT_FLOAT_EQ(pair[0].Value, 7.25f);
  // Three atoms are not split into pairs, and a lone atom is not filled up to one: both give
  // nothing.
  EXPECT_TRUE(Entries(*Single(7.25f, {2, 3, 4}), 4, 2).empty());
  EXPECT_TRUE(Entries(*Single(7.25f, {2}), 4, 2).empty());
}

TEST(PredictionValuesTest, EveryRowOfAnArrayCountsWithItsOwnAtoms) {
  // Row 1 gives two entries, for atoms 1 and 2; row 2 has no value, row 3 names atom 9 of a
  // structure of four, and row 4 gives the third entry.
  const auto reals = Rows(3, {{1.5f, {1, 2}}, {UndefReal, {3}}, {2.5f, {9}}, {3.5f, {4}}});
  const std::vector<TEntry> entries = Entries(*reals, 4, 1);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].Atoms, std::vector<uint16_t>{2});
  EXPECT_FLOAT_EQ(entries[1].Value, 1.5f);
  EXPECT_EQ(entries[2].Atoms, std::vector<uint16_t>{4});
  // Integers become reals; the undefined integer is no value.
  auto integers = std::make_unique<TSingleEntry>(nullptr, 5, 1, false, true, nullptr);
  for (int32_t v : {12, UndefInteger}) {
    integers->AddEmptyRow();
    // SetPropValue is handed a real, so the undefined integer has to go in as the undefined real;
    // converted as a plain number it would count as a value.
    integers->SetPropValue(integers->FNRow, 1, "", static_cast<float>(v == UndefInteger ? UndefReal : v));
    const std::unique_ptr<TListar> atoms = Atoms({1});
    integers->SetAssignment(integers->FNRow, atoms.get());
  }
  const std::vector<TEntry> counted = Entries(*integers, 4, 1);
  ASSERT_EQ(counted.size(), 1u);
  EXPECT_FLOAT_EQ(counted[0].Value, 12.0f);
}

TEST(PredictionValuesTest, AStructureContributesAtMost999Values) {
  std::vector<uint16_t> many;
  for (uint16_t a = 1; a <= 1200; ++a) many.push_back(a);
  // All 1200 atoms are inside the structure, so only the limit cuts the list, and it keeps the
  // first 999.
  const std::vector<TEntry> entries = Entries(*Single(1.0f, many), 1200, 1);
  ASSERT_EQ(entries.size(), 999u);
  EXPECT_EQ(entries.back().Atoms, std::vector<uint16_t>{999});
  // Here each row adds one entry, which shows that the limit holds across rows too.
  std::vector<std::pair<float, std::vector<uint16_t>>> rows(1100, {2.0f, {1}});
  EXPECT_EQ(Entries(*Rows(3, rows), 10, 1).size(), 999u);
}

struct TPlaceCase {
  std::string Name;
  int32_t Count, Width, Height, ScreenWidth, ScreenHeight;
  TPoint Expected;
};

class PredictionWindowPlaceTest : public testing::TestWithParam<TPlaceCase> {};

TEST_P(PredictionWindowPlaceTest, StandsCaptionHeightsFromTheCornerWhileItFits) {
  const TPlaceCase& c = GetParam();
  // The caption height is fixed at 22, so the expected places are multiples of it.
  const TPoint place = PredictionWindowPlace(c.Count, 22, c.Width, c.Height, c.ScreenWidth, c.ScreenHeight);
  EXPECT_EQ(place.X, c.Expected.X);
  EXPECT_EQ(place.Y, c.Expected.Y);
}

// The tenth window would stand at 220: 220 + 600 = 820 exceeds a width of 800, so it returns to
// the corner. The sixth ends at 732 by 582 and fits 800 by 600. Being too wide alone resets both
// coordinates, though the height would fit.
INSTANTIATE_TEST_SUITE_P(
    Places, PredictionWindowPlaceTest,
    testing::Values(TPlaceCase{"FirstOnALargeScreen", 1, 600, 450, 1280, 1024, {22, 22}},
                    TPlaceCase{"TenthOnALargeScreen", 10, 600, 450, 1280, 1024, {220, 220}},
                    TPlaceCase{"TenthOnASmallScreen", 10, 600, 450, 800, 600, {0, 0}},
                    TPlaceCase{"SixthStillFitsTheSmallScreen", 6, 600, 450, 800, 600, {132, 132}},
                    TPlaceCase{"TooWideOnly", 10, 600, 100, 800, 1024, {0, 0}}),
    [](const testing::TestParamInfo<TPlaceCase>& Info) { return Info.param.Name; });

}  // namespace
