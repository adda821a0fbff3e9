#pragma once
// The sort engine of record lists: short fixed-size keys for the records of a list, the
// comparisons of keys and of whole field values, and the sorts and searches over keys.
//
// A database is sorted in two passes: by the 12-byte keys with CompareFieldValues, then every run
// of equal keys by reading the records and comparing them with CompareEntries (a key holds only a
// prefix of a text or formula). Duplicate detection and database comparison sort the keys and find
// runs of equal keys with CompareSortData.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "platform/rtl/exception.h"

class TSingleEntry;

ZARN_DECLARE_EXCEPTION(ERangeError, Exception)

// Three signed 32-bit words; what they hold depends on the field type that produced the key.
using TSortData = std::array<int32_t, 3>;
static_assert(sizeof(TSortData) == 12);

// Flags in the high 16 bits of a sort field word (the low 16 bits: the field's index).
inline constexpr uint32_t sfAscendent = 1, sfCaseSensitive = 2, sfByLength = 4;

// A 1-based array of keys, one a record, with the sorted order of its items.
class TSortArray : public TVirtArray {
  ZARN_VIRTARRAY_CLASS(TSortArray)
  // ItemCount zeroed keys and an empty enumerator.
  explicit TSortArray(uint32_t ItemCount, uint32_t /*itemSize*/ = sizeof(TSortData));

  // Three undefined integers outside 1..MaxIndex.
  virtual TSortData GetData(uint32_t index) const;
  // Dropped outside 1..MaxIndex.
  virtual void PutData(uint32_t index, const TSortData& value);
  TSortData Data(uint32_t index) const { return GetData(index); }
  // After SortEnumerator: the item numbers (1-based) in ascending key order.
  TInt32List* Enumerator() const { return FEnumerator.get(); }

  // The enumerator becomes 1..NEntries sorted by key, equal keys by item number; NEntries 0 leaves
  // it as it was.
  void SortEnumerator(int32_t NEntries);
  // Appends every item whose key equals SD: the run in the sorted enumerator, then items
  // count+1..NEntries stored since the last sort.
  void FindEntries(const TSortData& SD, TInt32List* ListEntries, int32_t NEntries) const;
  // The first and last 0-based position in SortList (item numbers sorted by key) whose key equals
  // SD; both -1 when none. Arrays of at most 3 items are scanned, so their list need not be sorted.
  void FindIndexes(const TInt32List* SortList, const TSortData& SD, int32_t& IndexStart,
                   int32_t& IndexEnd) const;

 private:
  std::unique_ptr<TInt32List> FEnumerator;
};

// 1 when A comes before B, -1 when after, 0 when equal (reversed sign): the three words compared
// in order as signed integers.
int CompareSortData(const TSortData& A, const TSortData& B);
// Two keys by the field type that produced them: -1, 0 or 1 with the usual sign; undefined values
// come first.
int CompareFieldValues(const TSortData& A, const TSortData& B, int32_t FieldType);
// Two complete field values: -1, 0 or 1, or -2 when they cannot be compared (different field
// types, a structure without molecule, a real with units without unit list).
int CompareEntries(TSingleEntry* A, TSingleEntry* B, int32_t CaseSensitive, int32_t StereoSearchType,
                   int32_t SaltPartTypeCompare, bool KeysEqual, bool ByLength);
// The text a single text-line value is ordered by: its text; for a range, an empty lower text
// counts as its upper text, two texts as their character-wise midpoint followed by the rest of
// the longer one (made in Mid).
std::string_view TextLineOf(const TSingleEntry& E, std::string& Mid);
// Two such texts as CompareEntries orders text-line values: by length with ByLength, else byte by
// byte with "a" to "z" folded unless CaseSensitive, a proper prefix first.
int CompareTextLines(std::string_view A, std::string_view B, bool CaseSensitive, bool ByLength);

// Sorts the keys of items 1..Count in place; always true.
bool SortSortArray(TSortArray* SortArray, bool Descending, int32_t Count);
// Appends 1..MaxIndex to IndexList and sorts the list by key, ascending, with the "Sorting..."
// window when ShowProgress. False for a nil argument, a cancel or a failure.
bool SortIndexWithProgress(TInt32List* IndexList, TSortArray* SortArray, bool ShowProgress);
// Binary search among items 1..Count in ascending key order: found gives true and Position 0, else
// Position is the insertion position. Count above MaxIndex raises ERangeError.
bool FindInSortArray(const TSortArray* SortArray, const TSortData& Key, int32_t Count, int32_t& Position);
// The same through IndexList, whose position p names item IndexList[p - 1].
bool FindInSortIndex(const TSortArray* SortArray, const TSortData& Key, int32_t Count, int32_t& Position,
                     const TInt32List* IndexList);
