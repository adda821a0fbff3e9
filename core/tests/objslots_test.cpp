#include "core/objslots.h"

#include <gtest/gtest.h>

namespace {

struct Counted : TObject {
  explicit Counted(int& freed) : Freed(freed) {}
  ~Counted() override { ++Freed; }
  int& Freed;
};

}  // namespace

TEST(ObjSlots, IntegersAndObjectsInOneList) {
  EXPECT_EQ(ObjToInt(IntToObj(-5)), -5);
  EXPECT_EQ(ObjToInt(IntToObj(100000)), 100000);
  EXPECT_FALSE(SlotHoldsObject(IntToObj(100000)));
  EXPECT_TRUE(SlotHoldsObject(IntToObj(100001)));
  EXPECT_FALSE(SlotHoldsObject(IntToObj(-1)));

  int freed = 0;
  TList list;
  list.Add(IntToObj(5));
  list.Add(IntToObj(100000));
  list.Add(new Counted(freed));
  list.Add(IntToObj(-7));
  FreeListObjects(list);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(list.Count(), 0);
}

TEST(ObjSlots, CompareIntItems) {
  EXPECT_EQ(CompareIntItems(IntToObj(-1), IntToObj(1)), -1);
  EXPECT_EQ(CompareIntItems(IntToObj(3), IntToObj(3)), 0);
  EXPECT_EQ(CompareIntItems(2, -2), 1);
  TList list;
  for (int32_t v : {3, -1, 2}) list.Add(IntToObj(v));
  list.Sort(static_cast<TListSortCompare>(CompareIntItems));
  EXPECT_EQ(ObjToInt(list[0]), -1);
  EXPECT_EQ(ObjToInt(list[2]), 3);
}
