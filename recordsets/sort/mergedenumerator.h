#pragma once
// The sorted order of a key array that grows while it is searched: the duplicate keys of an import,
// one a record, appended record after record and looked up before each append.
//
// Re-sorting the whole array after every few appends makes an import into a large database
// quadratic. Here new keys are sorted among themselves and merged into a small recent run, which
// is merged into the main run once it has grown to an eighth of it: a lookup is two binary searches
// and a scan of at most MergeInterval - 1 keys, and each key is moved O(log n) times in all.
//
// The lookups give exactly what TSortArray::FindEntries gives when the array's enumerator is
// sorted again whenever MergeInterval or more keys were added since its last sort: the items with
// the key, in ascending item number.

#include <cstdint>
#include <vector>

#include "recordsets/sort/sortarray.h"

class TMergedEnumerator {
 public:
  // Keys added since the last merge that make the next Merge worth its cost.
  static constexpr int32_t MergeInterval = 128;

  // Keys is read, never written; it must outlive this object.
  explicit TMergedEnumerator(const TSortArray& Keys) : FKeys(Keys) {}

  // Items 1..NEntries (at most the array's MaxIndex) are in the sorted order afterwards. The keys of
  // the items already in it must not have changed.
  void Merge(int32_t NEntries);
  // Merge when NEntries exceeds Count by MergeInterval or more.
  void MergeWhenDue(int32_t NEntries) {
    if (NEntries - FCount >= MergeInterval) Merge(NEntries);
  }
  // The items in the sorted order: 1..Count.
  int32_t Count() const { return FCount; }
  // Appends every item whose key equals SD in ascending item number: those in the sorted order,
  // then items Count+1..NEntries by a scan.
  void FindEntries(const TSortData& SD, TInt32List* ListEntries, int32_t NEntries) const;

 private:
  struct TKeyItem {
    TSortData Key;
    int32_t Item;
    auto operator<=>(const TKeyItem&) const = default;
  };
  using TRun = std::vector<TKeyItem>;

  static void MergeInto(TRun& Into, const TRun& From);
  static void AddRun(const TRun& Run, const TSortData& SD, TInt32List* ListEntries);

  const TSortArray& FKeys;
  TRun FMain, FRecent;  // items 1..FMain.size(), then the next FRecent.size() items
  int32_t FCount = 0;
};
