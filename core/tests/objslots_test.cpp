#include "core/objslots.h"

#include <gtest/gtest.h>

namespace {

struct Counted : TObject {
  explicit Counted(int& freed) : Freed(freed) {}
  ~Counted() override { ++Freed; }
  int& Freed;
};

void* Item(intptr_t value) {
  return reinterpret_cast<void*>(value);
}

}  // namespace

TEST(ObjSlots, FreeListObjectsOfAPointerList) {
  int freed = 0;
  TList list;
  list.Add(Item(5));
  list.Add(Item(100000));
  list.Add(new Counted(freed));
  list.Add(Item(-7));
  FreeListObjects(list);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(list.Count(), 0);
}

TEST(ObjSlots, FreeListObjectsOfAStringList) {
  for (bool owns : {false, true}) {
    int freed = 0;
    TStringList list(owns);
    list.AddObject("a", IntToObj(5));
    list.AddObject("b", IntToObj(100000));
    list.AddObject("c", new Counted(freed));
    list.AddObject("d", IntToObj(250000));  // an integer, whatever its size
    FreeListObjects(list);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(list.Count(), 0);
  }
}

TEST(ObjSlots, CompareIntItems) {
  EXPECT_EQ(CompareIntItems(Item(-1), Item(1)), -1);
  EXPECT_EQ(CompareIntItems(Item(3), Item(3)), 0);
  EXPECT_EQ(CompareIntItems(2, -2), 1);
  TList list;
  for (int32_t v : {3, -1, 2}) list.Add(Item(v));
  list.Sort(static_cast<TListSortCompare>(CompareIntItems));
  EXPECT_EQ(list[0], Item(-1));
  EXPECT_EQ(list[2], Item(3));
}
