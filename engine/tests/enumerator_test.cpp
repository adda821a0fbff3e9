// The record list of a window: its start from the engine, the mirrored appends and deletions, sets
// from bit masks, and the mapping between logical and physical numbers.
#include "engine/enumerator.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/tests/testdatabase.h"

namespace {

// With a null manager the list starts empty, so it holds just the given physical numbers, in their
// order, and needs no database.
std::unique_ptr<TEnumerator> Make(std::initializer_list<int32_t> Cells) {
  auto list = std::make_unique<TEnumerator>(nullptr);
  for (const int32_t c : Cells) list->Add(c);
  return list;
}

std::string Cells(const TInt32List& List) {
  std::string text;
  for (int32_t i = 0; i < List.Count(); ++i) text += (i > 0 ? " " : "") + std::to_string(List.AsLongint(i));
  return text;
}

TEST(EnumeratorTest, StartsWithEveryRecordInPhysicalOrder) {
  TTestDatabase d;
  d.AddList(0, 3);
  d.AddList(0, 2);
  // Given a manager, the constructor fills the list itself: 3 + 2 added records give 1 to 5.
  TEnumerator list(&d.db);
  EXPECT_EQ(Cells(list), "1 2 3 4 5");
  EXPECT_EQ(list.Manager(), &d.db);
  // The stray 9 shows that ExtractAll replaces what the list holds rather than adding to it.
  list.Clear();
  list.Add(9);
  list.ExtractAll();
  EXPECT_EQ(Cells(list), "1 2 3 4 5");
}

TEST(EnumeratorTest, AppendsAndDeletionsKeepNamingTheSameRecords) {
  const auto appendedOwned = Make({1, 2, 3});
  TEnumerator& appended = *appendedOwned;
  // The new record takes physical number 2, so the old 2 and 3 become 3 and 4 before 2 goes to the
  // end.
  appended.AppendEntry(2);
  EXPECT_EQ(Cells(appended), "1 3 4 2");
  const auto deletedOwned = Make({3, 1, 2, 4});
  TEnumerator& deleted = *deletedOwned;
  TInt32List gone;
  gone.Add(2);
  // Entry 2 drops out and the higher numbers close up: 3 becomes 2 and 4 becomes 3, while the
  // logical order stays.
  deleted.DeleteEntries(gone);
  EXPECT_EQ(Cells(deleted), "2 1 3");
  const auto severalOwned = Make({7, 5, 1, 3, 6});
  TEnumerator& several = *severalOwned;
  TInt32List unsorted;
  // Record 2 is not in the list but still counts for the shift: 7 has three deleted numbers below
  // it and becomes 4, 3 has one and becomes 2.
  for (const int32_t pe : {6, 2, 5}) unsorted.Add(pe);
  several.DeleteEntries(unsorted);
  EXPECT_EQ(Cells(several), "4 1 2");
  EXPECT_EQ(Cells(unsorted), "2 5 6");  // the caller's list is sorted in place
}

TEST(EnumeratorTest, CreateNewSetKeepsTheMarkedRecords) {
  const auto listOwned = Make({});
  TEnumerator& list = *listOwned;
  for (int32_t pe = 40; pe >= 1; --pe) list.Add(pe);  // logical k holds 41 - k
  // A null mask gives -1, while a mask without items gives 0 and leaves all 40 entries in place.
  EXPECT_EQ(list.CreateNewSet(nullptr), -1);
  TVirtArray none(2, 4);
  EXPECT_EQ(list.CreateNewSet(&none), 0);
  EXPECT_EQ(list.Count(), 40);
  TVirtArray mask(2, 4);
  // Bit b of word w, both from 0, marks logical number 32 * w + b + 1, so bit 1 of word 1 is 34,
  // which holds 41 - 34 = 7.
  const uint32_t bits[2] = {(1u << 0) | (1u << 31), 1u << 1};  // logical 1, 32 and 34
  mask.CopyFrom(bits, 1, 2);
  EXPECT_EQ(list.CreateNewSet(&mask), 3);
  EXPECT_EQ(Cells(list), "40 9 7");
}

TEST(EnumeratorTest, ExpandContentAppendsTheLoadedRecords) {
  const auto listOwned = Make({1, 2});
  TEnumerator& list = *listOwned;
  // A first number above the last is an empty range: it succeeds and adds nothing.
  EXPECT_TRUE(list.ExpandContent(5, 4));
  EXPECT_EQ(Cells(list), "1 2");
  EXPECT_TRUE(list.ExpandContent(3, 5));
  EXPECT_EQ(Cells(list), "1 2 3 4 5");
  EXPECT_GE(list.Capacity(), 2 + 300);
}

TEST(EnumeratorTest, SortedMeansNotInPhysicalOrder) {
  struct Case {
    std::initializer_list<int32_t> Cells;
    bool Sorted;
  };
  for (const Case& c : {Case{{}, false}, Case{{5}, false}, Case{{3, 1, 2}, true}, Case{{1, 2, 3}, false}}) {
    const auto listOwned = Make(c.Cells);
    TEnumerator& list = *listOwned;
    EXPECT_EQ(list.IsSorted(), c.Sorted) << Cells(list);
  }
  const auto listOwned = Make({3, 1, 2});
  TEnumerator& list = *listOwned;
  // The caller owns the returned ascending copy; the list keeps its own order until RemoveSorting.
  std::unique_ptr<TInt32List> ascending(list.PrepareSortSelection());
  ASSERT_NE(ascending, nullptr);
  EXPECT_EQ(Cells(*ascending), "1 2 3");
  EXPECT_EQ(Cells(list), "3 1 2");
  list.RemoveSorting();
  EXPECT_EQ(Cells(list), "1 2 3");
}

TEST(EnumeratorTest, LogicalAndPhysicalNumbers) {
  const auto listOwned = Make({30, 10, 20, 10});
  TEnumerator& list = *listOwned;
  for (const int32_t le : {0, 5, -1}) EXPECT_EQ(list.LogicalToPhysical(le), -1) << le;
  EXPECT_EQ(list.LogicalToPhysical(1), 30);
  EXPECT_EQ(list.LogicalToPhysical(4), 10);
  // The index of positions ordered by physical number: 10 (1), 10 (3), 20 (2), 30 (0).
  TInt32List index;
  // The index holds positions from 0, whereas logical numbers count from 1: position 2 holds 20,
  // which is logical 3.
  for (const int32_t position : {1, 3, 2, 0}) index.Add(position);
  struct Case {
    int32_t PE, Plain, Indexed;
  };
  for (const Case& c :
       {Case{30, 1, 1}, Case{20, 3, 3}, Case{10, 2, -1}, Case{15, -1, -1}, Case{99, -1, -1}}) {
    EXPECT_EQ(list.PhysicalToLogical(c.PE, nullptr), c.Plain) << c.PE;
    // For 10, held twice, the plain search gives the first place, 2, but the indexed one gives -1.
    EXPECT_EQ(list.PhysicalToLogical(c.PE, &index), c.Indexed) << c.PE;
  }
}

}  // namespace
