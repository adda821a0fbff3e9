#pragma once
// A store of fixed-size records that keeps every record under the number it got when it was
// stored, made searchable by a sorted list of record numbers (the enumerator) under a compare
// function of the caller. The diversity object keeps its screen codes and structure keys in such
// stores; the engine's fill thread and the common-fragment search use one as a set of unique records.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "platform/rtl/exception.h"

class TStream;

ZARN_DECLARE_EXCEPTION(ENonSortError, Exception)
ZARN_DECLARE_EXCEPTION(EAlgorithError, Exception)

// Negative when Item1 sorts before Item2, 0 when they are equal, positive otherwise.
using TCompareFunction = int (*)(const void* Item1, const void* Item2);

// 12-byte structure keys: three signed 32-bit fields in order; -1, 0 or 1.
int CompareStructureKeys(const void* Item1, const void* Item2);
// 8-byte structure code records: two signed 32-bit fields in order; -1, 0 or 1.
int CompareScreenCodes(const void* Item1, const void* Item2);

// First word of the stream form (bytes 6C 59 9B FC).
inline constexpr uint32_t NonreallocateSelectMagic = 0xFC9B596Cu;

class TNonreallocateSelect : public TObject {
 public:
  // An empty store of ADataSize-byte records, capacity 0; ENonSortError without ACompare.
  TNonreallocateSelect(int32_t ADataSize, TCompareFunction ACompare);
  // The same with room for RecommendedSize records, growing by RecommendedSize / 16 + 1024.
  static std::unique_ptr<TNonreallocateSelect> CreateSize(int32_t ADataSize, TCompareFunction ACompare,
                                                          int32_t RecommendedSize);
  ~TNonreallocateSelect() override;
  TNonreallocateSelect(const TNonreallocateSelect&) = delete;
  TNonreallocateSelect& operator=(const TNonreallocateSelect&) = delete;

  // Forgets every record; the capacity stays.
  void reset();
  // Stores Data unless an equal record exists (and AddAll is off): minus the new record's number
  // when none existed, else the equal record's (positive) number, whether or not Data was stored.
  int32_t AddData(const void* Data);
  // Stores Data without looking it up and without re-sorting.
  void AddDataNoSort(const void* Data);
  // The number of a record equal to Data, -1 when none: the sorted part first, else the lowest
  // such number among the records added since the last re-sort.
  int32_t InternalFindData(const void* Data) const;
  // The numbers of every record equal to Data: the sorted part's in enumerator order, then the
  // later ones in record order.
  std::vector<int32_t> FindAllData(const void* Data) const;
  // Removes a record equal to Data, if any; the records above it move down by one number and the
  // enumerator then covers every record.
  void DeleteData(const void* Data);
  // Takes the records added since the last re-sort into the enumerator.
  void ResortData();
  void ResortIfRequired();

  // The stored form: magic, item size, slot count, every slot (those above the record count as
  // zeros), enumerator count and entries, realloc increment, record count. Loading checks the
  // stream before it changes anything: a wrong magic raises EInOutError "Bad stream format", another
  // item size EConvertError "Objects are not compatible", a short stream the stream's read error.
  virtual void SaveToStream(TStream& S) const;
  virtual void LoadFromStream(TStream& S);

  int32_t ReallocIncrement() const { return FReallocIncrement; }
  void SetReallocIncrement(int32_t v) { FReallocIncrement = v; }
  int32_t ResortIncrement() const { return FResortIncrement; }
  void SetResortIncrement(int32_t v) { FResortIncrement = v; }
  bool AddAll() const { return FAddAll; }
  void SetAddAll(bool v) { FAddAll = v; }
  // Records 1 .. NTotalScreens in use; MaxIndex is the capacity.
  const TVirtArray& Data() const { return *FData; }
  // Up to date after ResortIfRequired.
  const TInt32List& Enumerator() const { return *FEnumerator; }
  int32_t NTotalScreens() const { return FNDataAllocated; }

 private:
  const void* Item(int32_t RecordNo) const { return FData->ItemPtr(static_cast<uint32_t>(RecordNo)); }
  int Compare(int32_t RecordNo, const void* Data) const { return FCompare(Item(RecordNo), Data); }
  // Stores Data as record FNDataAllocated + 1, growing the capacity when full; with Sorted the
  // re-sort rules of AddData apply.
  int32_t Append(const void* Data, bool Sorted);
  // The enumerator position of a record equal to Data by binary search, -1 when none.
  int32_t FindSorted(const void* Data) const;
  // The unsorted tail in record order among equals; sorted on demand.
  const std::vector<int32_t>& SortedTail() const;

  std::unique_ptr<TVirtArray> FData;
  std::unique_ptr<TInt32List> FEnumerator;
  int32_t FReallocIncrement = 1024;
  int32_t FResortIncrement = 1024;
  TCompareFunction FCompare;
  int32_t FNDataAllocated = 0;
  bool FAddAll = false;
  // The record numbers after the enumerator's (the tail), kept ordered by the records and then by
  // number, so that a lookup in the tail is a binary search.
  mutable std::vector<int32_t> FTail;
  mutable bool FTailSorted = true;
};
