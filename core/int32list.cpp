/*
 * Implements a growable array of 32-bit integers in one malloc-style block owned by the list. The
 * first FCount cells are in use out of FCapacity allocated ones, and SetCapacity is the place
 * where the block is resized or released. Adding and inserting go through Grow when the block is
 * full, while removals close the gap and keep the capacity. Bad indexes, counts and capacities end
 * in Error, which raises EListError. Streams hold the count followed by the cells exactly as they
 * lie in memory.
 */
#include "core/int32list.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "core/objslots.h"
#include "core/quicksort.h"
#include "core/streamcheck.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

static_assert(std::endian::native == std::endian::little, "cells are stored as they lie in memory");

namespace {

constexpr const char* IndexErrorText = "List index out of bounds (%d)";
constexpr const char* CapacityErrorText = "List capacity out of bounds (%d)";
constexpr const char* CountErrorText = "List count out of bounds (%d)";

using ValueSet = std::unordered_set<int32_t>;

ValueSet ValuesOf(const int32_t* cells, int32_t count) {
  return ValueSet(cells, cells + count);
}

}  // namespace

TInt32List::~TInt32List() {
  std::free(FList);
}

void TInt32List::Error(const AnsiString& message, int64_t value) const {
  throw EListError(Format(message, value));
}

void TInt32List::Error(int32_t messageId, int64_t value) const {
  const AnsiString message = GetResString(messageId);
  Error(message, value);
  throw EListError(Format(message, value));  // for an override that returns
}

void TInt32List::CheckIndex(int32_t index) const {
  if (index < 0 || index >= FCount) Error(IndexErrorText, index);
}

// From empty, the capacity runs 4, 8, 12, 28, 44, 60, 76, 95: small fixed steps first, then a
// quarter more each time. Passing MaxListSize raises in SetCapacity.
void TInt32List::Grow() {
  int32_t delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
  SetCapacity(FCapacity + delta);
}

// A capacity below FCount is refused, so resizing cannot cut off cells in use.
void TInt32List::SetCapacity(int32_t newCapacity) {
  if (newCapacity < FCount || newCapacity > MaxListSize) Error(CapacityErrorText, newCapacity);
  if (newCapacity == FCapacity) return;
  if (newCapacity == 0) {
    std::free(FList);
    FList = nullptr;
  } else {
    // The result is held apart until checked: when realloc fails the old block stays valid and
    // FList still owns it.
    void* block = std::realloc(FList, static_cast<size_t>(newCapacity) * sizeof(int32_t));
    if (block == nullptr) throw std::bad_alloc();
    FList = static_cast<int32_t*>(block);
  }
  FCapacity = newCapacity;
}

// Cells gained are set to zero, including ones left over from an earlier, longer use. Shrinking
// keeps the block.
void TInt32List::SetCount(int32_t newCount) {
  if (newCount < 0 || newCount > MaxListSize) Error(CountErrorText, newCount);
  if (newCount > FCapacity) SetCapacity(newCount);
  if (newCount > FCount)
    std::memset(FList + FCount, 0, static_cast<size_t>(newCount - FCount) * sizeof(int32_t));
  FCount = newCount;
}

void TInt32List::Clear() {
  // The count must drop first, because SetCapacity refuses a capacity below it.
  FCount = 0;
  SetCapacity(0);
}

int32_t TInt32List::Add(int32_t value) {
  if (FCount == FCapacity) Grow();
  FList[FCount] = value;
  return FCount++;
}

// An index equal to FCount is valid and appends.
void TInt32List::Insert(int32_t index, int32_t value) {
  if (index < 0 || index > FCount) Error(IndexErrorText, index);
  if (FCount == FCapacity) Grow();
  if (index < FCount)
    std::memmove(FList + index + 1, FList + index, static_cast<size_t>(FCount - index) * sizeof(int32_t));
  FList[index] = value;
  ++FCount;
}

void TInt32List::Delete(int32_t index) {
  CheckIndex(index);
  // With the count lowered first, FCount - index is the number of cells behind the deleted one: of
  // 5 cells, deleting index 1 moves 3.
  --FCount;
  if (index < FCount)
    std::memmove(FList + index, FList + index + 1, static_cast<size_t>(FCount - index) * sizeof(int32_t));
}

void TInt32List::Exchange(int32_t index1, int32_t index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(FList[index1], FList[index2]);
}

// newIndex is the position after the removal: Move(0, 2) turns 10, 20, 30, 40 into 20, 30, 10, 40.
// Both indexes are checked before anything is deleted, so a bad one leaves the list as it was.
void TInt32List::Move(int32_t curIndex, int32_t newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(newIndex);
  int32_t value = getAsLongint(curIndex);
  Delete(curIndex);
  Insert(newIndex, value);
}

int32_t TInt32List::IndexOf(int32_t value) const {
  for (int32_t i = 0; i < FCount; ++i)
    if (FList[i] == value) return i;
  return -1;
}

// Removes the first occurrence only and returns its former index, or -1.
int32_t TInt32List::Remove(int32_t value) {
  int32_t index = IndexOf(value);
  if (index >= 0) Delete(index);
  return index;
}

// A result of 0 means either that the value was absent or that a 0 was removed.
int32_t TInt32List::Extract(int32_t value) {
  int32_t index = IndexOf(value);
  if (index < 0) return 0;
  Delete(index);
  return value;
}

// Drops zero cells in place and keeps the order of the rest; kept never overtakes i, so no unread
// cell is overwritten.
void TInt32List::Pack() {
  int32_t kept = 0;
  for (int32_t i = 0; i < FCount; ++i)
    if (FList[i] != 0) FList[kept++] = FList[i];
  FCount = kept;
}

void TInt32List::zeroInit() {
  if (FCount > 0) std::memset(FList, 0, static_cast<size_t>(FCount) * sizeof(int32_t));
}

TInt32List* TInt32List::Expand() {
  if (FCount == FCapacity) Grow();
  return this;
}

int32_t TInt32List::getAsLongint(int32_t index) const {
  CheckIndex(index);
  return FList[index];
}

void TInt32List::setAsLongint(int32_t index, int32_t value) {
  CheckIndex(index);
  FList[index] = value;
}

void TInt32List::Sort(TList32SortCompare compare) {
  if (FCount <= 0) return;
  int32_t* cells = FList;
  auto key = [cells](int64_t i) { return cells[i]; };
  auto swap = [cells](int64_t i, int64_t j) { std::swap(cells[i], cells[j]); };
  // The common integer order is compared inline; the order is the same as through the pointer.
  if (compare == static_cast<TList32SortCompare>(CompareIntItems))
    HoareQuickSort(
        0, FCount - 1, key, [](int32_t a, int32_t b) { return (a > b) - (a < b); }, swap);
  else
    HoareQuickSort(0, FCount - 1, key, compare, swap);
}

// Membership tests use hash sets; the cells kept, their order and their duplicates are those of
// the linear searches the operations are defined by.
void TInt32List::Assign(const TInt32List& listA, TListAssignOp op, const TInt32List* listB) {
  std::vector<int32_t> sourceCopy;
  const int32_t* src;
  int32_t srcCount, srcCapacity;
  // With listB, this list first becomes a copy of listA and listB is the source; without it, this
  // list is the first operand and listA the source.
  if (listB != nullptr) {
    if (&listA != this) Assign(listA, laCopy);
    src = listB->FList;
    srcCount = listB->FCount;
    srcCapacity = listB->FCapacity;
    if (listB == this) {
      sourceCopy.assign(FList, FList + FCount);
      src = sourceCopy.data();
    }
  } else {
    src = listA.FList;
    srcCount = listA.FCount;
    srcCapacity = listA.FCapacity;
    // When the list is its own source the cells are copied out, because some operations free or
    // rewrite FList while src is still needed.
    if (&listA == this) {
      sourceCopy.assign(FList, FList + FCount);
      src = sourceCopy.data();
    }
  }
  switch (op) {
    case laCopy:
      FCount = 0;
      SetCapacity(0);
      // Reserving the source's capacity at once means the Add calls below need no growth.
      SetCapacity(srcCapacity);
      for (int32_t i = 0; i < srcCount; ++i) Add(src[i]);
      break;
    // Duplicates in this list survive: 1, 1, 2 with source 1 gives 1, 1.
    case laAnd: {
      ValueSet inSource = ValuesOf(src, srcCount);
      int32_t kept = 0;
      for (int32_t i = 0; i < FCount; ++i)
        if (inSource.contains(FList[i])) FList[kept++] = FList[i];
      FCount = kept;
      break;
    }
    // insert also records what was added, so a repeated source value goes in once: 1 with source
    // 2, 2, 3 gives 1, 2, 3.
    case laOr: {
      ValueSet inList = ValuesOf(FList, FCount);
      for (int32_t i = 0; i < srcCount; ++i)
        if (inList.insert(src[i]).second) Add(src[i]);
      break;
    }
    // The source's new values are collected before this list is thinned out, since both sides are
    // judged by the original contents. 1, 2 with source 2, 3, 3 gives 1, 3, 3.
    case laXor: {
      ValueSet inList = ValuesOf(FList, FCount);
      std::vector<int32_t> collected;
      for (int32_t i = 0; i < srcCount; ++i)
        if (!inList.contains(src[i])) collected.push_back(src[i]);
      ValueSet inSource = ValuesOf(src, srcCount);
      int32_t kept = 0;
      for (int32_t i = 0; i < FCount; ++i)
        if (!inSource.contains(FList[i])) FList[kept++] = FList[i];
      FCount = kept;
      // The sum is taken in 64 bits; a total above the limit is passed on as MaxListSize + 1 so
      // that SetCapacity raises.
      int64_t needed = int64_t{FCount} + static_cast<int64_t>(collected.size());
      if (needed > FCapacity)
        SetCapacity(static_cast<int32_t>(needed > MaxListSize ? MaxListSize + 1 : needed));
      for (int32_t value : collected) Add(value);
      break;
    }
    case laSrcUnique: {
      ValueSet inSource = ValuesOf(src, srcCount);
      int32_t kept = 0;
      for (int32_t i = 0; i < FCount; ++i)
        if (!inSource.contains(FList[i])) FList[kept++] = FList[i];
      FCount = kept;
      break;
    }
    // The source is walked backwards, so its unique values come out reversed: 1 with source 1, 2,
    // 3 gives 3, 2.
    case laDestUnique: {
      ValueSet inList = ValuesOf(FList, FCount);
      std::vector<int32_t> collected;
      for (int32_t i = srcCount; i-- > 0;)
        if (!inList.contains(src[i])) collected.push_back(src[i]);
      FCount = 0;
      SetCapacity(0);
      for (int32_t value : collected) Add(value);
      break;
    }
  }
}

// Each pointer slot is taken as an integer, of which the low 32 bits are kept.
void TInt32List::AssignList(const TList& list) {
  SetCount(list.Count());
  for (int32_t i = 0; i < FCount; ++i)
    FList[i] = static_cast<int32_t>(reinterpret_cast<intptr_t>(list.Items(i)));
}

void TInt32List::saveToStream(TStream& stream) const {
  stream.WriteInt32(FCount);
  if (FCount > 0) stream.WriteBuffer(FList, int64_t{FCount} * 4);
}

void TInt32List::loadFromStream(TStream& stream) {
  int32_t count = stream.ReadInt32();
  // The stream must still hold all the cells before memory is allocated for them. A negative count
  // skips this test and is refused by SetCount.
  if (count > 0) RequireRemaining(stream, uint64_t{static_cast<uint32_t>(count)} * 4);
  SetCount(count);
  if (count > 0) stream.ReadBuffer(FList, int64_t{count} * 4);
}
