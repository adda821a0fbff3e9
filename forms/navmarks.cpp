#include "forms/navmarks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

uint32_t Word(const TVirtArray& marks, uint32_t index) {
  uint32_t bits;
  std::memcpy(&bits, marks.ItemPtr(index), 4);
  return bits;
}

void PutWord(TVirtArray& marks, uint32_t index, uint32_t bits) {
  std::memcpy(marks.ItemPtr(index), &bits, 4);
}

// The last record whose bit the array holds, at most recordCount.
int64_t LastHeld(const TVirtArray& marks, int32_t recordCount) {
  return std::min<int64_t>(recordCount, int64_t{marks.MaxIndex()} * 32);
}

}  // namespace

uint32_t MarkWordCount(int32_t recordCount) {
  return static_cast<uint32_t>(std::max(recordCount, 0) / 32 + 1);
}

int32_t NextMarkedRecord(const TVirtArray& marks, int32_t current, int32_t recordCount) {
  const int64_t last = LastHeld(marks, recordCount);
  if (recordCount < 2 || current >= last) return 0;
  int64_t n = std::max(current, 0) + 1;
  // Bit by bit up to the next word boundary, then word by word.
  for (; n <= last && (n - 1) % 32 != 0; ++n)
    if (GetVirtArrayBit(&marks, static_cast<uint64_t>(n))) return static_cast<int32_t>(n);
  for (; n <= last; n += 32) {
    const uint32_t bits = Word(marks, static_cast<uint32_t>((n - 1) / 32 + 1));
    if (bits == 0) continue;
    const int64_t found = n + std::countr_zero(bits);
    return found <= last ? static_cast<int32_t>(found) : 0;
  }
  return 0;
}

int32_t PriorMarkedRecord(const TVirtArray& marks, int32_t current, int32_t recordCount) {
  if (recordCount < 2 || current <= 1) return 0;
  int64_t n = std::min<int64_t>(current - 1, LastHeld(marks, recordCount));
  for (; n >= 1 && n % 32 != 0; --n)
    if (GetVirtArrayBit(&marks, static_cast<uint64_t>(n))) return static_cast<int32_t>(n);
  for (; n >= 1; n -= 32) {
    const uint32_t bits = Word(marks, static_cast<uint32_t>(n / 32));
    if (bits != 0) return static_cast<int32_t>(n - std::countl_zero(bits));
  }
  return 0;
}

int32_t CountMarks(const TVirtArray& marks, int32_t recordCount) {
  const int64_t last = LastHeld(marks, recordCount);
  int32_t count = 0;
  for (int64_t n = 1; n <= last; n += 32) {
    uint32_t bits = Word(marks, static_cast<uint32_t>((n - 1) / 32 + 1));
    if (last - n < 31) bits &= (uint32_t{1} << (last - n + 1)) - 1;
    count += std::popcount(bits);
  }
  return count;
}

void RemoveMarkPlace(TVirtArray& marks, int32_t record) {
  const uint32_t words = marks.MaxIndex();
  if (record < 1 || static_cast<uint32_t>((record - 1) / 32) >= words) return;
  const uint32_t first = static_cast<uint32_t>((record - 1) / 32 + 1);
  const unsigned pos = static_cast<unsigned>((record - 1) % 32);
  for (uint32_t w = first; w <= words; ++w) {
    const uint64_t bits = Word(marks, w);
    const uint64_t below = w == first ? bits & ((uint64_t{1} << pos) - 1) : 0;
    const uint64_t above = w == first ? (bits >> (pos + 1)) << pos : bits >> 1;
    const uint64_t carry = w < words ? uint64_t{Word(marks, w + 1) & 1u} << 31 : 0;
    PutWord(marks, w, static_cast<uint32_t>(below | above | carry));
  }
}

void ClearMarks(TVirtArray& marks, int32_t first, int32_t last) {
  const int64_t from = std::max(first, 1);
  const int64_t to = std::min<int64_t>(last, int64_t{marks.MaxIndex()} * 32);
  for (int64_t n = from; n <= to; n = (n - 1) / 32 * 32 + 33) {
    const uint32_t w = static_cast<uint32_t>((n - 1) / 32 + 1);
    const unsigned lo = static_cast<unsigned>((n - 1) % 32);
    const unsigned hi = static_cast<unsigned>(std::min<int64_t>(to - 1 - int64_t{w - 1} * 32, 31));
    const uint64_t mask = ((uint64_t{1} << (hi + 1)) - 1) & ~((uint64_t{1} << lo) - 1);
    PutWord(marks, w, Word(marks, w) & ~static_cast<uint32_t>(mask));
  }
}
