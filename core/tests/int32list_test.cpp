/*
 * Tests a list of 32-bit cells that can be used as integers or as single floats. Fill loads a
 * list, the operation under test changes it, and Cells copies the result into a vector for
 * comparison. ErrorOf turns a list error into its message, so bounds checks are compared by their
 * exact text, including the offending number.
 */
#include "core/int32list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/objslots.h"
#include "platform/rtl/streams.h"

namespace {

// Copies Count cells only; spare capacity behind them is not part of the contents.
std::vector<int32_t> Cells(const TInt32List& list) {
  return std::vector<int32_t>(list.List(), list.List() + list.Count());
}

void Fill(TInt32List& list, std::initializer_list<int32_t> values) {
  list.Clear();
  for (int32_t v : values) list.Add(v);
}

// Only EListError is caught. Another exception type leaves the helper and fails the test.
template <class F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const EListError& e) {
    return e.Message();
  }
  return "no error";
}

}  // namespace

TEST(Int32List, GrowsThroughTheCapacitySequence) {
  TInt32List list;
  std::vector<int32_t> capacities;
  for (int i = 0; i < 120; ++i) {
    // A capacity is recorded only when an Add meets a full list and must grow it. The steps are 4
    // up to 12, then 16 up to 76, then a quarter of the old capacity rounded down: 76 + 19 = 95,
    // 95 + 23 = 118, 118 + 29 = 147.
    if (list.Count() == list.Capacity()) {
      list.Add(i);
      capacities.push_back(list.Capacity());
    } else {
      list.Add(i);
    }
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147}));
  TInt32List thirteen;
  for (int i = 0; i < 13; ++i) thirteen.Add(i);
  EXPECT_EQ(thirteen.Capacity(), 28);
}

TEST(Int32List, CountAndCapacity) {
  TInt32List list;
  list.SetCount(5);
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(list.Capacity(), 5);
  // Puts a nonzero value in the last cell before the list shrinks, so that growing it again shows
  // whether the old value comes back.
  list.setAsLongint(4, 9);
  list.SetCount(2);
  list.SetCount(5);
  EXPECT_EQ(list.AsLongint(4), 0);  // re-grown cells are zeroed
  // A capacity below the current count of 5 is refused, since it would cut off cells.
  EXPECT_EQ(ErrorOf([&] { list.SetCapacity(4); }), "List capacity out of bounds (4)");
  // This many 4-byte cells would take 2^31 bytes, one more than a signed 32-bit size can hold.
  EXPECT_EQ(ErrorOf([&] { list.SetCapacity(0x20000000); }), "List capacity out of bounds (536870912)");
  EXPECT_EQ(ErrorOf([&] { list.SetCount(-1); }), "List count out of bounds (-1)");
  EXPECT_EQ(list.Count(), 5);
}

TEST(Int32List, EditingAndIndexErrors) {
  TInt32List list;
  Fill(list, {1, 2, 3});
  list.Insert(3, 4);  // at Count: appends
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{1, 2, 3, 4}));
  // Insert accepts an index equal to Count, so with four cells 5 is the first bad one; for the
  // other calls it is 4.
  EXPECT_EQ(ErrorOf([&] { list.Insert(5, 0); }), "List index out of bounds (5)");
  EXPECT_EQ(ErrorOf([&] { list.Delete(4); }), "List index out of bounds (4)");
  EXPECT_EQ(ErrorOf([&] { list.Exchange(-1, 9); }), "List index out of bounds (-1)");
  EXPECT_EQ(ErrorOf([&] { list.getAsLongint(4); }), "List index out of bounds (4)");
  EXPECT_EQ(ErrorOf([&] { list.Move(0, 7); }), "List index out of bounds (7)");
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{1, 2, 3, 4}));
  list.Insert(0, 0);
  // The second argument is the final position: the 0 leaves the front, the rest move down, and it
  // ends at index 4.
  list.Move(0, 4);
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{1, 2, 3, 4, 0}));
  list.Exchange(0, 3);
  list.Delete(1);
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{4, 3, 1, 0}));
  // Remove returns the index where the value was, or -1. Extract returns the value itself, or 0
  // when it is absent.
  EXPECT_EQ(list.Remove(1), 2);
  EXPECT_EQ(list.Remove(42), -1);
  EXPECT_EQ(list.Extract(42), 0);
  EXPECT_EQ(list.Extract(3), 3);
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{4, 0}));
  TInt32List empty;
  EXPECT_EQ(ErrorOf([&] { empty.FirstLongint(); }), "List index out of bounds (0)");
  // The last item is looked up at Count - 1, hence the -1 in the message.
  EXPECT_EQ(ErrorOf([&] { empty.LastSingle(); }), "List index out of bounds (-1)");
}

TEST(Int32List, SinglesArePatternsOfTheSameCells) {
  TInt32List list;
  list.AddSingle(1.5f);
  list.Insert(0, 2.0f);
  // The cell holds the bits of 1.5f, not the number rounded to an integer.
  EXPECT_EQ(list.AsLongint(1), 0x3FC00000);
  EXPECT_EQ(list.FirstSingle(), 2.0f);
  EXPECT_EQ(list.LastSingle(), 1.5f);
  EXPECT_EQ(list.IndexOf(1.5f), 1);
  EXPECT_EQ(list.Extract(2.0f), 2.0f);
  EXPECT_EQ(list.Extract(9.0f), 0.0f);
}

TEST(Int32List, PackAndZeroInit) {
  TInt32List list;
  Fill(list, {0, 5, 0, 7});
  // Pack drops zero cells and keeps the order of the others; zeroInit clears the cells but keeps
  // the count.
  list.Pack();
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{5, 7}));
  list.zeroInit();
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{0, 0}));
}

TEST(Int32List, Sort) {
  TInt32List list;
  Fill(list, {5, -3, 9, 0, -3, 7, 1});
  list.Sort(CompareIntItems);
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{-3, -3, 0, 1, 5, 7, 9}));
  TInt32List empty;
  empty.Sort(CompareIntItems);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(Int32List, AssignOperators) {
  struct Case {
    TListAssignOp op;
    std::vector<int32_t> result;
  } cases[] = {
      {laCopy, {3, 4, 5, 3}}, {laAnd, {3, 3, 4}},    {laOr, {1, 3, 3, 4, 2, 5}},
      {laXor, {1, 2, 5, 5}},  {laSrcUnique, {1, 2}}, {laDestUnique, {5, 5}},
  };
  for (const Case& c : cases) {
    TInt32List list, source;
    Fill(list, {1, 3, 3, 4, 2});
    Fill(source, {3, 4, 5, 5});
    // The repeated 3 shows that a plain copy keeps duplicates.
    if (c.op == laCopy) Fill(source, {3, 4, 5, 3});
    list.Assign(source, c.op);
    EXPECT_EQ(Cells(list), c.result) << c.op;
  }
  TInt32List list, source;
  Fill(list, {2});
  Fill(source, {1, 2, 3});
  list.Assign(source, laDestUnique);
  // The source items missing from the list come out in reverse order, which the equal fives above
  // cannot show.
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{3, 1}));

  // With a second list: a copy of the first combined with the second.
  TInt32List a, b, target;
  Fill(a, {1, 2, 3});
  Fill(b, {2, 3, 4});
  target.Assign(a, laAnd, &b);
  EXPECT_EQ(Cells(target), (std::vector<int32_t>{2, 3}));
  // Assigning a list to itself keeps it.
  a.Assign(a, laCopy);
  EXPECT_EQ(Cells(a), (std::vector<int32_t>{1, 2, 3}));
}

TEST(Int32List, AssignListTakesPointerItemsAsIntegers) {
  TList pointers;
  pointers.Add(reinterpret_cast<void*>(intptr_t{7}));
  pointers.Add(reinterpret_cast<void*>(intptr_t{-2}));
  TInt32List list;
  list.Add(99);
  list.AssignList(pointers);
  EXPECT_EQ(Cells(list), (std::vector<int32_t>{7, -2}));
}

TEST(Int32List, StreamFormIsTheCountAndTheCells) {
  TInt32List list;
  Fill(list, {1, -1});
  list.AddSingle(1.0f);
  TMemoryStream stream;
  list.saveToStream(stream);
  // Lowest byte first: the count 3, then 1, then -1 as four FF bytes, then 1.0f as its bit pattern
  // 0x3F800000.
  const uint8_t expected[] = {3, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0x3F};
  ASSERT_EQ(stream.Size(), static_cast<int64_t>(sizeof expected));
  EXPECT_EQ(std::memcmp(stream.Memory(), expected, sizeof expected), 0);

  stream.SetPosition(0);
  TInt32List back;
  back.Add(5);
  back.loadFromStream(stream);
  EXPECT_EQ(Cells(back), Cells(list));

  TMemoryStream zero;
  zero.WriteInt32(0);
  zero.WriteInt32(77);
  zero.SetPosition(0);
  back.loadFromStream(zero);
  EXPECT_EQ(back.Count(), 0);
  // Only the count is consumed, so the 77 stays for the next reader.
  EXPECT_EQ(zero.Position(), 4);

  TMemoryStream shortStream;  // announces more cells than it holds
  shortStream.WriteInt32(1000000);
  shortStream.WriteInt32(1);
  shortStream.SetPosition(0);
  EXPECT_THROW(back.loadFromStream(shortStream), EReadError);
}
