#include "core/virtarray.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "core/streamcheck.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr uint32_t MaxItemSize = 1000000;
// Unused room of an array's block that is given back.
constexpr uint64_t KeptRoom = 65536;
constexpr int32_t SIllegalItemSize = 60101;
constexpr int32_t STooManyShortFormRecords = 60102;
constexpr const char* MismatchText = "TVirtArray.AssignTo: Destination object does not match this array.";
constexpr const char* StoredSizeText =
    "TVirtArray.LoadFromStream: The stored items have different size than this arrays items.";

[[noreturn]] void IllegalItemSize(uint32_t itemSize) {
  throw EInOutError(Format(GetResString(SIllegalItemSize), itemSize));
}

}  // namespace

TVirtArray::TVirtArray(uint32_t itemCount, uint32_t itemSize) : FItemSize(itemSize) {
  uint64_t bytes = uint64_t{itemCount} * itemSize;
  if (bytes != 0) {
    FMemory = static_cast<uint8_t*>(std::calloc(1, bytes));
    if (FMemory == nullptr) throw std::bad_alloc();
  }
  FMaxIndex = itemCount;
}

TVirtArray::~TVirtArray() {
  std::free(FMemory);
}

uint32_t TVirtArray::Clip(uint32_t index, uint32_t count) const {
  return std::min(count, FMaxIndex - index + 1);
}

bool TVirtArray::ReDim(uint32_t newCount) {
  if (FItemSize == 0) IllegalItemSize(FItemSize);
  uint32_t maxCount = MaxCount();
  if ((newCount == FMaxIndex && (newCount != 0 || FMemory == nullptr)) || newCount > maxCount)
    return newCount <= maxCount;
  if (newCount == 0) {
    std::free(FMemory);
    FMemory = nullptr;
  } else {
    if (FItemSize > MaxItemSize) IllegalItemSize(FItemSize);
    // The block grows by half at least, so that a run of appends copies the array a few times
    // rather than once per append, and shrinks when less than half of it is used and the unused
    // room is large: arrays refilled again and again (a molecule's atoms) keep their block.
    const uint64_t bytes = uint64_t{newCount} * FItemSize;
    const uint64_t room = FMemory != nullptr ? malloc_usable_size(FMemory) : 0;
    if (bytes > room || (bytes < room / 2 && room - bytes > KeptRoom)) {
      const uint64_t grown = newCount > FMaxIndex ? uint64_t{FMaxIndex} * FItemSize * 3 / 2 : 0;
      const uint64_t size = std::min(std::max(bytes, grown), uint64_t{maxCount} * FItemSize);
      void* block = std::realloc(FMemory, size);
      if (block == nullptr) throw std::bad_alloc();
      FMemory = static_cast<uint8_t*>(block);
    }
  }
  FMaxIndex = newCount;
  return true;
}

void TVirtArray::Clear() {
  if (FMemory != nullptr && malloc_usable_size(FMemory) > KeptRoom) {
    std::free(FMemory);
    FMemory = nullptr;
  }
  FMaxIndex = 0;
}

bool TVirtArray::Insert(const void* source, uint32_t beforeIndex, uint32_t numItems) {
  if (numItems == 0) return true;
  if (beforeIndex > FMaxIndex) return Append(source, numItems);
  if (beforeIndex == 0) return false;
  uint32_t oldCount = FMaxIndex;
  if (uint64_t{oldCount} + numItems > MaxCount() || !ReDim(oldCount + numItems)) return false;
  uint64_t moved = uint64_t{oldCount - beforeIndex + 1} * FItemSize;
  std::memmove(ItemPtr(beforeIndex + numItems), ItemPtr(beforeIndex), moved);
  std::memset(ItemPtr(beforeIndex), 0, uint64_t{numItems} * FItemSize);
  return CopyFrom(source, beforeIndex, numItems);
}

void TVirtArray::Delete(uint32_t index, uint32_t numItems) {
  if (numItems == 0 || !ValidIndex(index)) return;
  numItems = Clip(index, numItems);
  uint64_t moved = uint64_t{FMaxIndex - index + 1 - numItems} * FItemSize;
  if (moved != 0) std::memmove(ItemPtr(index), ItemPtr(index + numItems), moved);
  ReDim(FMaxIndex - numItems);
}

bool TVirtArray::Append(const void* source, uint32_t numItems) {
  if (numItems == 0) return true;
  uint32_t oldCount = FMaxIndex;
  if (uint64_t{oldCount} + numItems > MaxCount() || !ReDim(oldCount + numItems)) return false;
  return CopyFrom(source, oldCount + 1, numItems);
}

bool TVirtArray::CopyFrom(const void* source, uint32_t toIndex, uint32_t numItems) {
  if (!ValidIndex(toIndex)) return false;
  numItems = Clip(toIndex, numItems);
  if (numItems != 0) std::memmove(ItemPtr(toIndex), source, uint64_t{numItems} * FItemSize);
  return true;
}

void TVirtArray::CopyTo(void* dest, uint32_t fromIndex, uint32_t numItems) const {
  if (!ValidIndex(fromIndex)) return;
  numItems = Clip(fromIndex, numItems);
  if (numItems != 0) std::memmove(dest, ItemPtr(fromIndex), uint64_t{numItems} * FItemSize);
}

// The receiving array must be of the source's class (or a descendant) with the same item size, so
// that a plain TVirtArray can be assigned to a typed descendant but not one descendant to another.
void TVirtArray::BlockCopy(const TVirtArray& source, uint32_t fromIndex, uint32_t toIndex,
                           uint32_t numItems) {
  if (numItems == 0) return;
  if (!source.IsOfClassOf(*this) || source.FItemSize != FItemSize) throw ETypeMismatch(MismatchText);
  if (!source.ValidIndex(fromIndex)) return;
  numItems = source.Clip(fromIndex, numItems);
  CopyFrom(source.ItemPtr(fromIndex), toIndex, numItems);
}

void TVirtArray::AssignTo(TVirtArray& dest) const {
  if (!IsOfClassOf(dest) || dest.FItemSize != FItemSize) throw ETypeMismatch(MismatchText);
  if (&dest == this) return;
  dest.ReDim(FMaxIndex);
  dest.BlockCopy(*this, 1, 1, FMaxIndex);
}

std::unique_ptr<TVirtArray> TVirtArray::Clone() const {
  std::unique_ptr<TVirtArray> copy = NewInstance(FMaxIndex, FItemSize);
  AssignTo(*copy);
  return copy;
}

void TVirtArray::SaveToStream(TStream& stream) const {
  stream.WriteUInt32(FItemSize);
  stream.WriteUInt32(FMaxIndex);
  if (FMaxIndex != 0) stream.WriteBuffer(FMemory, static_cast<int64_t>(MemSize()));
}

void TVirtArray::LoadFromStream(TStream& stream) {
  uint32_t itemSize = stream.ReadUInt32();
  uint32_t count = stream.ReadUInt32();
  if (itemSize != FItemSize) throw ETypeMismatch(StoredSizeText);
  uint64_t bytes = uint64_t{count} * itemSize;
  RequireRemaining(stream, bytes);
  ReDim(count);
  if (bytes != 0 && FMaxIndex == count) stream.ReadBuffer(FMemory, static_cast<int64_t>(bytes));
}

int64_t WriteVirtArray16(TStream& stream, const TVirtArray* array) {
  if (array == nullptr) {
    stream.WriteUInt16(0);
    return 2;
  }
  if (array->MaxIndex() > 0xFFFF)
    throw EWriteError(Format(GetResString(STooManyShortFormRecords), array->MaxIndex()));
  uint16_t count = static_cast<uint16_t>(array->MaxIndex());
  stream.WriteUInt16(count);
  int64_t bytes = int64_t{count} * array->ItemSize();
  if (bytes != 0) stream.WriteBuffer(array->Memory(), bytes);
  return 2 + bytes;
}

int64_t ReadVirtArray16(TStream& stream, TVirtArray* array) {
  uint16_t count = stream.ReadUInt16();
  if (array == nullptr) return 2;
  int64_t bytes = int64_t{count} * array->ItemSize();
  RequireRemaining(stream, static_cast<uint64_t>(bytes));
  array->ReDim(count);
  if (bytes != 0) stream.ReadBuffer(array->Memory(), bytes);
  return 2 + bytes;
}

namespace {

// The 32-bit word of bit n, or nullptr when n lies outside the array's bits.
uint8_t* BitWord(const TVirtArray* array, uint64_t n) {
  if (array == nullptr || n == 0 || n > uint64_t{array->MaxIndex()} * 32 || array->ItemSize() < 4)
    return nullptr;
  return array->ItemPtr(static_cast<uint32_t>((n - 1) / 32 + 1));
}

}  // namespace

bool GetVirtArrayBit(const TVirtArray* array, uint64_t n) {
  uint8_t* word = BitWord(array, n);
  if (word == nullptr) return false;
  uint32_t bits;
  if (reinterpret_cast<uintptr_t>(word) % alignof(uint32_t) == 0)
    bits = std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(word)).load(std::memory_order_relaxed);
  else
    std::memcpy(&bits, word, 4);
  return (bits >> ((n - 1) % 32)) & 1u;
}

void SetVirtArrayBit(TVirtArray* array, uint64_t n, bool value) {
  uint8_t* word = BitWord(array, n);
  if (word == nullptr) return;
  uint32_t mask = uint32_t{1} << ((n - 1) % 32);
  if (reinterpret_cast<uintptr_t>(word) % alignof(uint32_t) == 0) {
    std::atomic_ref<uint32_t> bits(*reinterpret_cast<uint32_t*>(word));
    if (value)
      bits.fetch_or(mask);
    else
      bits.fetch_and(~mask);
    return;
  }
  uint32_t bits;
  std::memcpy(&bits, word, 4);
  bits = value ? bits | mask : bits & ~mask;
  std::memcpy(word, &bits, 4);
}
