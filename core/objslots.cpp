#include "core/objslots.h"

namespace {

int32_t ItemInt(const void* item) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(item));
}

}  // namespace

// Destructors do not throw, so every object is freed.
void FreeListObjects(TList& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    void* item = list.Items(i);
    if (reinterpret_cast<intptr_t>(item) >= FirstObjectItemValue) delete static_cast<TObject*>(item);
  }
  list.SetCount(0);
}

void FreeListObjects(TStrings& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    TObject* object = list.Objects(i).Object();
    if (object == nullptr) continue;
    list.SetObjects(i, nullptr);  // a list that owns its objects must not free it again
    delete object;
  }
  list.Clear();
}

int CompareIntItems(void* item1, void* item2) {
  return CompareIntItems(ItemInt(item1), ItemInt(item2));
}

int CompareIntItems(int32_t item1, int32_t item2) {
  return item1 < item2 ? -1 : (item1 > item2 ? 1 : 0);
}
