#pragma once
// Finding a record from its ID value in the ID store of a database: the plain search over the
// store, and a sorted side index over the same store that gives the same answers in logarithmic
// time once built.

#include <cstdint>
#include <string_view>
#include <vector>

class TStringList;
class TVirtArray;

// The physical record number (1-based) of the first record whose ID equals the given value, -1
// when none. A numeric store with items is searched (4-byte items against IDLow, 8-byte items
// against both halves) and then the texts are never looked at; otherwise the text store is
// searched without regard to case.
int32_t FindRecordByID(const TVirtArray* IDList, const TStringList* IDStrings, int32_t IDLow, int32_t IDHigh,
                       std::string_view IDText);

// The IDs of a store in sorted order, built on the first lookup. The owner of the store reports
// every change so that the order stays in step: keys appended at the end join an unsorted tail
// that is merged in now and then; other changes drop the order, which the next lookup rebuilds.
class TIDIndex {
 public:
  // The same answer as FindRecordByID over the same store.
  int32_t Find(const TVirtArray* IDList, const TStringList* IDStrings, int32_t IDLow, int32_t IDHigh,
               std::string_view IDText);
  // Record R's key was appended (R past the old end): called after the store has it.
  void Appended(int32_t R);
  // Any other change of the store (keys inserted, deleted, replaced, the store resized or made anew).
  void Invalidate() { FBuilt = false; }

 private:
  struct TNumKey {
    uint64_t Key;
    int32_t Record;
  };
  void Build(const TVirtArray* IDList, const TStringList* IDStrings);
  void MergeTail();
  void MakeSpans();
  // The sorted keys: FNumbers', or the store's first FStored items when they are searched in place.
  size_t SortedCount() const { return FInStore ? FStored : FNumbers.size(); }
  uint64_t SortedKey(size_t i) const;
  int32_t FindNumber(uint64_t key) const;
  int32_t FindText(std::string_view text) const;

  bool FBuilt = false;
  bool FNumeric = false;
  const TVirtArray* FList = nullptr;
  const TStringList* FStrings = nullptr;
  std::vector<TNumKey> FNumbers;  // sorted by key, then record
  // Keys that never fall in record order (IDs given in order, as they mostly are) are their own
  // sorted order: the store's first FStored items are searched in place and FNumbers stays empty.
  bool FInStore = false;
  size_t FStored = 0;
  // The sorted keys cut into equal spans of key values, so that a lookup searches one span's few
  // keys instead of the whole order: span b holds the keys k with (k - FLowest) >> FShift == b, at
  // FSpans[b] up to FSpans[b + 1] of the sorted keys. Empty for a short order, which is searched whole.
  std::vector<uint32_t> FSpans;
  uint64_t FLowest = 0;
  unsigned FShift = 0;
  std::vector<int32_t> FTexts;  // record numbers sorted by text (without case), then record
  std::vector<int32_t> FTail;   // records appended since the order was last made or merged
};
