#include "core/objslots.h"

void FreeListObjects(TList& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    void* item = list.Items(i);
    if (!SlotHoldsObject(item)) continue;
    delete static_cast<TObject*>(item);  // destructors do not throw, so every object is freed
  }
  list.SetCount(0);
}

int CompareIntItems(void* item1, void* item2) {
  return CompareIntItems(ObjToInt(item1), ObjToInt(item2));
}

int CompareIntItems(int32_t item1, int32_t item2) {
  return item1 < item2 ? -1 : (item1 > item2 ? 1 : 0);
}
