#pragma once
// TList: the untyped list of pointers, 0-based, with the runtime's capacity growth and
// its quicksort; TObjectList: a TList of objects that may own them.

#include <cstdint>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

enum TListNotification { lnAdded, lnExtracted, lnDeleted };
enum TListAssignOp { laCopy, laAnd, laOr, laXor, laSrcUnique, laDestUnique };

using TListSortCompare = int (*)(void* item1, void* item2);

// Quicksort with the middle element as pivot (Hoare partition), the left part by recursion and
// the right part by iteration. It is not stable; equal items end in the order this algorithm gives.
// A comparison that is not a consistent order gives some order, never an access out of range.
template <class T, class Compare>
void ListQuickSort(T* items, int32_t l, int32_t r, Compare&& compare) {
  int32_t i;
  do {
    i = l;
    int32_t j = r;
    T pivot = items[static_cast<uint32_t>(l + r) >> 1];
    do {
      // The bounds never stop a consistent comparison; they keep an inconsistent one in range.
      while (i < r && compare(items[i], pivot) < 0) ++i;
      while (j > l && compare(items[j], pivot) > 0) --j;
      if (i <= j) {
        T t = items[i];
        items[i] = items[j];
        items[j] = t;
        ++i;
        --j;
      }
    } while (i <= j);
    if (l < j) ListQuickSort(items, l, j, compare);
    l = i;
  } while (i < r);
}

class TList : public TObject {
 public:
  static constexpr int32_t MaxListSize = 0x7FFFFFFF / 16;

  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() override;

  int32_t Add(void* item);
  void Insert(int32_t index, void* item);
  void Delete(int32_t index);
  int32_t Remove(void* item);
  void* Extract(void* item);
  void Clear();
  void Exchange(int32_t index1, int32_t index2);
  void Move(int32_t curIndex, int32_t newIndex);
  int32_t IndexOf(void* item) const;
  void* First() const { return Get(0); }
  void* Last() const { return Get(FCount - 1); }
  TList* Expand();
  void Pack();  // removes the nil items
  void Assign(TList& listA, TListAssignOp op = laCopy, TList* listB = nullptr);

  void Sort(TListSortCompare compare);
  template <class Compare>
  void Sort(Compare&& compare) {
    if (FCount > 1) ListQuickSort(FList.data(), 0, FCount - 1, compare);
  }

  void* Items(int32_t index) const { return Get(index); }
  void SetItems(int32_t index, void* item);
  void* operator[](int32_t index) const { return Get(index); }
  int32_t Count() const { return FCount; }
  void SetCount(int32_t newCount);
  int32_t Capacity() const { return FCapacity; }
  void SetCapacity(int32_t newCapacity);
  void** List() { return FList.data(); }

  [[noreturn]] static void Error(const char* format, int32_t value);

 protected:
  void* Get(int32_t index) const;
  virtual void Grow();
  virtual void Notify(void* item, TListNotification action);

 private:
  std::vector<void*> FList;  // size() == FCapacity
  int32_t FCount = 0;
  int32_t FCapacity = 0;
};

// A list of objects; with OwnsObjects (the default) it deletes the objects it removes or clears.
class TObjectList : public TList {
 public:
  explicit TObjectList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  ~TObjectList() override;

  int32_t Add(TObject* object) { return TList::Add(object); }
  void Insert(int32_t index, TObject* object) { TList::Insert(index, object); }
  int32_t Remove(TObject* object) { return TList::Remove(object); }
  TObject* Extract(TObject* item) { return static_cast<TObject*>(TList::Extract(item)); }
  int32_t IndexOf(TObject* object) const { return TList::IndexOf(object); }
  TObject* Items(int32_t index) const { return static_cast<TObject*>(Get(index)); }
  TObject* operator[](int32_t index) const { return Items(index); }
  void SetItems(int32_t index, TObject* object);
  TObject* First() const { return Items(0); }
  TObject* Last() const { return Items(Count() - 1); }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

 protected:
  void Notify(void* item, TListNotification action) override;

 private:
  bool FOwnsObjects;
};
