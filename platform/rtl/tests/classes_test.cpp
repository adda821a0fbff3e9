/*
 * Pins down how TList and TObjectList grow, report errors, edit, combine, sort and free their
 * items. The TList tests store small integers cast to pointers, which are never dereferenced, so
 * expected contents read as plain numbers. The ownership test uses real objects that count how
 * many are alive.
 */
#include "platform/rtl/classes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

void* P(intptr_t v) {
  return reinterpret_cast<void*>(v);
}
intptr_t V(void* p) {
  return reinterpret_cast<intptr_t>(p);
}

std::vector<intptr_t> Values(const TList& list) {
  std::vector<intptr_t> out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back(V(list[i]));
  return out;
}

void Fill(TList& list, std::initializer_list<intptr_t> values) {
  list.Clear();
  for (intptr_t v : values) list.Add(P(v));
}

// Holds a reference to the counter, which must therefore outlive every Tracked object.
struct Tracked : TObject {
  explicit Tracked(int& live) : FLive(live) { ++FLive; }
  ~Tracked() override { --FLive; }
  int& FLive;
};

}  // namespace

TEST(TList, CapacityGrowsInTheRuntimeSteps) {
  TList list;
  std::vector<int32_t> capacities;
  for (int i = 0; i < 100; ++i) {
    list.Add(P(i + 1));
    if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
  }
  // The steps are 4 up to a capacity of 8, then 16 up to 64, then a quarter: 76 + 19 = 95 and 95 +
  // 23 = 118.
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
  list.SetCount(3);
  // Lowering the count keeps the capacity; raising it beyond the capacity allocates exactly the
  // count and fills with null.
  EXPECT_EQ(list.Capacity(), 118);
  list.SetCount(200);
  EXPECT_EQ(list.Capacity(), 200);
  EXPECT_EQ(list[199], nullptr);
}

TEST(TList, BadIndexesRaiseListErrors) {
  TList list;
  Fill(list, {1, 2, 3});
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  // With three items, Insert accepts index 3 as an append, so 4 is its first bad index.
  // SetCapacity(2) fails because it is below the count.
  const Case cases[] = {
      {[&] { list.Items(3); }, "List index out of bounds (3)"},
      {[&] { list.Insert(4, nullptr); }, "List index out of bounds (4)"},
      {[&] { list.Delete(-1); }, "List index out of bounds (-1)"},
      {[&] { list.Exchange(0, 7); }, "List index out of bounds (7)"},
      {[&] { list.Move(0, 3); }, "List index out of bounds (3)"},
      {[&] { list.SetCapacity(2); }, "List capacity out of bounds (2)"},
      {[&] { list.SetCount(-1); }, "List count out of bounds (-1)"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call did not throw.
      ADD_FAILURE() << c.message;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // None of the failed calls may have changed the list.
  EXPECT_EQ(Values(list), (std::vector<intptr_t>{1, 2, 3}));
  TList empty;
  EXPECT_THROW(empty.First(), EListError);
}

TEST(TList, EditingOperations) {
  TList list;
  Fill(list, {1, 2, 3, 4});
  list.Insert(4, P(5));
  list.Move(0, 4);
  EXPECT_EQ(Values(list), (std::vector<intptr_t>{2, 3, 4, 5, 1}));
  // The exchange gives 1, 3, 4, 5, 2, so 3 is found at index 1; a second search for it gives -1.
  list.Exchange(0, 4);
  EXPECT_EQ(list.Remove(P(3)), 1);
  EXPECT_EQ(list.Remove(P(3)), -1);
  EXPECT_EQ(list.Extract(P(9)), nullptr);
  EXPECT_EQ(V(list.Extract(P(4))), 4);
  EXPECT_EQ(Values(list), (std::vector<intptr_t>{1, 5, 2}));
  list.SetItems(1, nullptr);
  list.Add(nullptr);
  // Pack drops both nulls, the one set in the middle and the one added at the end.
  list.Pack();
  EXPECT_EQ(Values(list), (std::vector<intptr_t>{1, 2}));
}

TEST(TList, SetOperations) {
  struct Case {
    TListAssignOp op;
    std::vector<intptr_t> expected;
  };
  // laSrcUnique keeps what only dest holds, laDestUnique what only source holds.
  const Case cases[] = {
      {laCopy, {3, 4, 5}}, {laAnd, {3, 4}},       {laOr, {1, 2, 3, 4, 5}},
      {laXor, {1, 2, 5}},  {laSrcUnique, {1, 2}}, {laDestUnique, {5}},
  };
  for (const Case& c : cases) {
    TList dest, source;
    Fill(dest, {1, 2, 3, 4});
    Fill(source, {3, 4, 5});
    dest.Assign(source, c.op);
    EXPECT_EQ(Values(dest), c.expected) << c.op;
  }
  TList dest, a, b;
  Fill(dest, {2});
  Fill(b, {1, 2, 3});
  dest.Assign(b, laDestUnique);
  // The new items arrive in reverse source order, 3 before 1; 2 is left out because dest already
  // had it.
  EXPECT_EQ(Values(dest), (std::vector<intptr_t>{3, 1}));
  Fill(a, {7, 1});
  dest.Assign(a, laOr, &b);  // dest = a, then or b
  EXPECT_EQ(Values(dest), (std::vector<intptr_t>{7, 1, 2, 3}));
}

TEST(TList, SortOrdersByTheCompareFunction) {
  TList list;
  Fill(list, {5, 3, 9, 1, 5, 7, 2, 8, 0, 4});
  list.Sort([](void* a, void* b) { return static_cast<int>(V(a) - V(b)); });
  EXPECT_EQ(Values(list), (std::vector<intptr_t>{0, 1, 2, 3, 4, 5, 5, 7, 8, 9}));
  list.Sort(+[](void* a, void* b) { return static_cast<int>(V(b) - V(a)); });
  EXPECT_EQ(V(list.First()), 9);
  EXPECT_EQ(V(list.Last()), 0);
}

// Pairs with equal keys show the order that the middle-pivot quicksort produces.
TEST(TList, SortKeepsTheQuicksortOrderOfEqualItems) {
  TList list;
  Fill(list, {11, 20, 12, 21, 13, 22});  // key = value / 10
  list.Sort([](void* a, void* b) { return static_cast<int>(V(a) / 10 - V(b) / 10); });
  // The sort is not stable: 11, 12 and 13 share key 1 but come out as 12, 13, 11. A different
  // pivot choice or partition scheme could break this expectation.
  EXPECT_EQ(Values(list), (std::vector<intptr_t>{12, 13, 11, 22, 20, 21}));
}

TEST(TObjectList, OwnedObjectsAreFreedOnceExtractedOnesAreNot) {
  int live = 0;
  Tracked* kept = nullptr;
  {
    TObjectList list;
    for (int i = 0; i < 5; ++i) list.Add(new Tracked(live));
    // Extract takes the object out of the list without freeing it, so deleting it falls to the
    // test.
    kept = static_cast<Tracked*>(list.Extract(list[2]));
    list.Delete(0);
    EXPECT_EQ(live, 4);
    // One object is created and the replaced one is freed, so the count stays at 4. Leaving the
    // scope then frees the three still listed, and only the extracted one remains.
    list.SetItems(0, new Tracked(live));
    EXPECT_EQ(live, 4);
  }
  EXPECT_EQ(live, 1);
  delete kept;
  TObjectList notOwning(false);
  // This object lives on the stack, so a list that freed it on Clear would corrupt memory.
  Tracked t(live);
  notOwning.Add(&t);
  notOwning.Clear();
  EXPECT_EQ(live, 1);
}

TEST(TList, AnInconsistentCompareStaysInRange) {
  TList list;
  for (int i = 0; i < 50; ++i) list.Add(P(i));
  // A constant answer gives the scans no item to stop at. The resulting order means nothing, so
  // only the count is checked afterwards.
  list.Sort([](void*, void*) { return -1; });  // "less" whatever the items: ASan checks the accesses
  list.Sort([](void*, void*) { return 1; });
  EXPECT_EQ(list.Count(), 50);
}
