#pragma once
// The address lists of one table: for data file n, slot n holds the offsets at which its records
// start (item 1 is 0, item k + 1 the offset just past record k, the last item the file's size), or
// nothing while the file is damaged. Worker threads read the slots while the loader adds files on
// the main thread: the slots are reserved for every file number, so adding one never moves the
// others, and a slot becomes visible only once its address array is complete. The arrays change only
// through this class, so that the total of records it keeps stays true.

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
  // The address array of data file n; nil for an empty slot or n out of range. Inline, as are the
  // counts: every read maps its record number over the files' counts.
  const TLongListar* Items(int32_t n) const {
    return n < 0 || n >= Count() ? nullptr : FSlots[static_cast<size_t>(n)].get();
  }
  // Records in data file n: the array's items minus one; 0 for an empty slot.
  int32_t EntryCount(int32_t n) const {
    const TLongListar* list = Items(n);
    return list == nullptr || list->MaxIndex() == 0 ? 0 : static_cast<int32_t>(list->MaxIndex()) - 1;
  }
  // Records in every data file together: kept from one change of the arrays to the next, so that
  // a reader checking record number after record number does not walk every file's array.
  int32_t TotalEntries() const;
  // The changes of the counts so far, odd while one is under way: a record's file and place worked
  // out from the counts stand while this stays the same even number.
  uint32_t Changes() const { return FChanges.load(); }
  // The file's size: the last item; 0 for an empty slot.
  int32_t FileSize(int32_t n) const;

  // Appends a slot for the next data file (nil: an empty slot); false when every file number has one.
  bool Add(std::unique_ptr<TLongListar> List);
  // Deleting records moves whole files between numbers: takes slot n's array out (the slot is then
  // empty), puts one in slot n (n below Count()), or keeps only the first Count slots.
  std::unique_ptr<TLongListar> Take(int32_t n);
  void Put(int32_t n, std::unique_ptr<TLongListar> List);
  void Shrink(int32_t Count);
  // Changes of data file n's array (a filled slot): the address past a record added at the file's
  // end appended; the whole array replaced by a copy of List; item i set (the count stays).
  void AppendAddress(int32_t n, int32_t End);
  void AssignAddresses(int32_t n, const TLongListar& List);
  void PutAddress(int32_t n, uint32_t i, int32_t Value);

 private:
  std::array<std::unique_ptr<TLongListar>, MaxDataFileCount + 1> FSlots;
  std::atomic<int32_t> FCount{0};
  // The changes of the counts so far, odd while one is under way, and the total worked out between
  // two changes packed with the number of changes it was worked out after (in the high half). A
  // total worked out while a change ran, or kept from before a later change, is not taken.
  std::atomic<uint32_t> FChanges{0};
  mutable std::atomic<uint64_t> FKeptTotal{0};

  // Marks the start and the end of a change of the counts.
  class TChange {
   public:
    explicit TChange(TAddressLists& Lists) : FLists(Lists) { FLists.FChanges.fetch_add(1); }
    ~TChange() { FLists.FChanges.fetch_add(1); }
    TChange(const TChange&) = delete;
    TChange& operator=(const TChange&) = delete;

   private:
    TAddressLists& FLists;
  };
};
