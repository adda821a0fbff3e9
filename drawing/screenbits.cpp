/*
 * Packs a molecule's key bytes into screen words and counts set bits, in one word array or common
 * to two. Two tables carry the work, one with the bit count of each byte value, the other mapping
 * keys to bits. ScreenKeysToBits clears the words, then passes each set key through ScreenKeyBit
 * to SetScreenBit, which ignores bit 0, so a key without a bit leaves no trace.
 */
#include "drawing/screenbits.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<uint8_t, 256> BitCounts = [] {
  std::array<uint8_t, 256> t{};
  // t[i / 2] is filled before i is reached: 6 gives 0 + t[3] = 2.
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>((i & 1) + t[i / 2]);
  return t;
}();

int CountWordBits(uint32_t w) {
  return BitCounts[w & 0xFF] + BitCounts[(w >> 8) & 0xFF] + BitCounts[(w >> 16) & 0xFF] + BitCounts[w >> 24];
}

// Key k to bit: the stored format maps keys in runs; several keys share a bit and some have none.
constexpr std::array<uint8_t, ScreenKeyCount + 1> KeyBits = [] {
  std::array<uint8_t, ScreenKeyCount + 1> t{};
  // run(17, 43, 11) sends key 17 to bit 11 and key 43 to bit 37.
  auto run = [&t](int firstKey, int lastKey, int firstBit) {
    for (int k = firstKey; k <= lastKey; ++k) t[k] = static_cast<uint8_t>(firstBit + k - firstKey);
  };
  t[1] = 1;
  t[3] = 2;
  t[4] = t[5] = t[6] = t[9] = 3;  // these four keys share one bit
  t[7] = 4;
  run(10, 15, 5);
  run(17, 43, 11);
  run(45, 48, 38);
  run(50, 82, 42);
  run(84, 97, 75);
  run(99, 128, 89);
  t[129] = 118;  // shares the bit of key 128; no key reaches bit 119
  run(130, 165, 120);
  run(167, 171, 156);
  return t;
}();

}  // namespace

void SetScreenBit(int N, int Value, uint32_t* Words, int High) {
  if (N < 1 || N > 32 * (High + 1)) return;
  const uint32_t mask = uint32_t{1} << ((N - 1) % 32);
  if (Value == 1)
    Words[(N - 1) / 32] |= mask;
  else
    Words[(N - 1) / 32] &= ~mask;
}

int CountBits(const uint32_t* Words, int High) {
  int n = 0;
  for (int i = 0; i <= High; ++i) n += CountWordBits(Words[i]);
  return n;
}

int CountCommonBits(const uint32_t* A, int High, const uint32_t* B) {
  int n = 0;
  // Words from index MaxCommonBitWords on are left out of the count.
  for (int i = 0; i <= std::min(High, MaxCommonBitWords - 1); ++i) n += CountWordBits(A[i] & B[i]);
  return n;
}

int ScreenKeyBit(int K) {
  return K >= 1 && K <= ScreenKeyCount ? KeyBits[K] : 0;
}

void ScreenKeysToBits(const uint8_t (&Keys)[ScreenKeyCount], uint32_t* Words, int High) {
  std::fill(Words, Words + High + 1, 0u);
  for (int k = 1; k <= ScreenKeyCount; ++k)
    if (Keys[k - 1] != 0) SetScreenBit(ScreenKeyBit(k), 1, Words, High);
}
