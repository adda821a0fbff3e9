#pragma once
// The address lists of one table: for data file n, slot n holds the offsets at which its records
// start (item 1 is 0, item k + 1 the offset just past record k, the last item the file's size), or
// nothing while the file is damaged. Worker threads read the slots while the loader adds files on
// the main thread: the slots are reserved for every file number, so adding one never moves the
// others, and a slot becomes visible only once its address array is complete.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/virtarray.h"
#include "engine/datafiles.h"

class TAddressLists {
 public:
  TAddressLists() = default;
  TAddressLists(const TAddressLists&) = delete;
  TAddressLists& operator=(const TAddressLists&) = delete;

  // The number of slots, one a data file from number 0.
  int32_t Count() const { return FCount.load(std::memory_order_acquire); }
  // The address array of data file n; nil for an empty slot or n out of range. Inline, as the
  // three below: every append and every read of a record walks the files.
  TLongListar* Items(int32_t n) const {
    return n < 0 || n >= Count() ? nullptr : FSlots[static_cast<size_t>(n)].get();
  }
  // Records in data file n: the array's items minus one; 0 for an empty slot.
  int32_t EntryCount(int32_t n) const {
    const TLongListar* list = Items(n);
    return list == nullptr || list->MaxIndex() == 0 ? 0 : static_cast<int32_t>(list->MaxIndex()) - 1;
  }
  // The file's size: the last item; 0 for an empty slot.
  int32_t FileSize(int32_t n) const {
    const TLongListar* list = Items(n);
    return list == nullptr || list->MaxIndex() == 0 ? 0 : list->Data(list->MaxIndex());
  }

  // Appends a slot for the next data file (nil: an empty slot); false when every file number has one.
  bool Add(std::unique_ptr<TLongListar> List);
  // Deleting records moves whole files between numbers: takes slot n's array out (the slot is then
  // empty), puts one in slot n (n below Count()), or keeps only the first Count slots.
  std::unique_ptr<TLongListar> Take(int32_t n);
  void Put(int32_t n, std::unique_ptr<TLongListar> List);
  void Shrink(int32_t Count);

 private:
  std::array<std::unique_ptr<TLongListar>, MaxDataFileCount + 1> FSlots;
  std::atomic<int32_t> FCount{0};
};
