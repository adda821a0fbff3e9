#include "platform/rtl/classes.h"

#include <algorithm>
#include <cstdio>

void TList::Error(const char* format, int32_t value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, value);
  throw EListError(buf);
}

TList::~TList() {
  Clear();
}

void* TList::Get(int32_t index) const {
  if (index < 0 || index >= FCount) Error("List index out of bounds (%d)", index);
  return FList[static_cast<std::size_t>(index)];
}

void TList::Grow() {
  int32_t delta = 4;
  if (FCapacity > 64) {
    delta = FCapacity / 4;
  } else if (FCapacity > 8) {
    delta = 16;
  }
  SetCapacity(FCapacity + delta);
}

void TList::Notify(void* /*item*/, TListNotification /*action*/) {}

int32_t TList::Add(void* item) {
  const int32_t result = FCount;
  if (result == FCapacity) Grow();
  FList[static_cast<std::size_t>(result)] = item;
  ++FCount;
  if (item) Notify(item, lnAdded);
  return result;
}

void TList::Insert(int32_t index, void* item) {
  if (index < 0 || index > FCount) Error("List index out of bounds (%d)", index);
  if (FCount == FCapacity) Grow();
  auto at = FList.begin() + index;
  std::move_backward(at, FList.begin() + FCount, FList.begin() + FCount + 1);
  *at = item;
  ++FCount;
  if (item) Notify(item, lnAdded);
}

void TList::Delete(int32_t index) {
  void* item = Get(index);
  std::move(FList.begin() + index + 1, FList.begin() + FCount, FList.begin() + index);
  --FCount;
  if (item) Notify(item, lnDeleted);
}

int32_t TList::Remove(void* item) {
  const int32_t result = IndexOf(item);
  if (result >= 0) Delete(result);
  return result;
}

void* TList::Extract(void* item) {
  const int32_t i = IndexOf(item);
  if (i < 0) return nullptr;
  std::move(FList.begin() + i + 1, FList.begin() + FCount, FList.begin() + i);
  --FCount;
  Notify(item, lnExtracted);
  return item;
}

void TList::Clear() {
  // Items leave one by one from the end, so that an owning descendant frees each exactly once.
  while (FCount > 0) Delete(FCount - 1);
  SetCapacity(0);
}

void TList::Exchange(int32_t index1, int32_t index2) {
  if (index1 < 0 || index1 >= FCount) Error("List index out of bounds (%d)", index1);
  if (index2 < 0 || index2 >= FCount) Error("List index out of bounds (%d)", index2);
  std::swap(FList[static_cast<std::size_t>(index1)], FList[static_cast<std::size_t>(index2)]);
}

void TList::Move(int32_t curIndex, int32_t newIndex) {
  if (curIndex == newIndex) return;
  if (newIndex < 0 || newIndex >= FCount) Error("List index out of bounds (%d)", newIndex);
  void* item = Get(curIndex);
  FList[static_cast<std::size_t>(curIndex)] = nullptr;
  Delete(curIndex);
  Insert(newIndex, nullptr);
  FList[static_cast<std::size_t>(newIndex)] = item;
}

int32_t TList::IndexOf(void* item) const {
  const auto end = FList.begin() + FCount;
  const auto it = std::find(FList.begin(), end, item);
  return it == end ? -1 : static_cast<int32_t>(it - FList.begin());
}

TList* TList::Expand() {
  if (FCount == FCapacity) Grow();
  return this;
}

void TList::Pack() {
  for (int32_t i = FCount - 1; i >= 0; --i) {
    if (FList[static_cast<std::size_t>(i)] == nullptr) Delete(i);
  }
}

void TList::SetItems(int32_t index, void* item) {
  if (index < 0 || index >= FCount) Error("List index out of bounds (%d)", index);
  void* old = FList[static_cast<std::size_t>(index)];
  if (item == old) return;
  FList[static_cast<std::size_t>(index)] = item;
  if (old) Notify(old, lnDeleted);
  if (item) Notify(item, lnAdded);
}

void TList::SetCount(int32_t newCount) {
  if (newCount < 0 || newCount > MaxListSize) Error("List count out of bounds (%d)", newCount);
  if (newCount > FCapacity) SetCapacity(newCount);
  if (newCount > FCount) {
    std::fill(FList.begin() + FCount, FList.begin() + newCount, nullptr);
    FCount = newCount;
  } else {
    while (FCount > newCount) Delete(FCount - 1);
  }
}

void TList::SetCapacity(int32_t newCapacity) {
  if (newCapacity < FCount || newCapacity > MaxListSize) {
    Error("List capacity out of bounds (%d)", newCapacity);
  }
  if (newCapacity == FCapacity) return;
  FList.resize(static_cast<std::size_t>(newCapacity));
  if (newCapacity < FCapacity) FList.shrink_to_fit();
  FCapacity = newCapacity;
}

void TList::Sort(TListSortCompare compare) {
  if (FCount > 1) ListQuickSort(FList.data(), 0, FCount - 1, compare);
}

void TList::Assign(TList& listA, TListAssignOp op, TList* listB) {
  TList* source = &listA;
  if (listB) {
    Assign(listA);
    source = listB;
  }
  auto contains = [](const TList& list, void* item) { return list.IndexOf(item) >= 0; };
  switch (op) {
    case laCopy:
      Clear();
      SetCapacity(source->Capacity());
      for (int32_t i = 0; i < source->Count(); ++i) Add(source->Get(i));
      break;
    case laAnd:
      for (int32_t i = FCount - 1; i >= 0; --i) {
        if (!contains(*source, Get(i))) Delete(i);
      }
      break;
    case laOr:
      for (int32_t i = 0; i < source->Count(); ++i) {
        if (!contains(*this, source->Get(i))) Add(source->Get(i));
      }
      break;
    case laXor: {
      std::vector<void*> fresh;
      for (int32_t i = 0; i < source->Count(); ++i) {
        if (!contains(*this, source->Get(i))) fresh.push_back(source->Get(i));
      }
      for (int32_t i = FCount - 1; i >= 0; --i) {
        if (contains(*source, Get(i))) Delete(i);
      }
      const int32_t needed = FCount + static_cast<int32_t>(fresh.size());
      if (needed > FCapacity) SetCapacity(needed);
      for (void* item : fresh) Add(item);
      break;
    }
    case laSrcUnique:
      for (int32_t i = FCount - 1; i >= 0; --i) {
        if (contains(*source, Get(i))) Delete(i);
      }
      break;
    case laDestUnique: {
      std::vector<void*> fresh;
      for (int32_t i = source->Count() - 1; i >= 0; --i) {
        if (!contains(*this, source->Get(i))) fresh.push_back(source->Get(i));
      }
      Clear();
      SetCapacity(source->Count());
      for (void* item : fresh) Add(item);
      break;
    }
  }
}

TObjectList::~TObjectList() {
  Clear();
}

void TObjectList::SetItems(int32_t index, TObject* object) {
  TList::SetItems(index, object);
}

void TObjectList::Notify(void* item, TListNotification action) {
  if (FOwnsObjects && action == lnDeleted) delete static_cast<TObject*>(item);
}
