/*
 * Checks the bit arithmetic beneath the screens on hand-made words, with no molecule involved.
 * Bits and keys count from 1, and the size argument is the index of the last word, so 4 means five
 * words. ScreenKeyBit maps a key to its bit, and ScreenKeysToBits applies that map to a whole key
 * array.
 */
#include "drawing/screenbits.h"

#include <gtest/gtest.h>

TEST(ScreenBits, SetScreenBitPlacesBitNInWordNMinusOneDiv32) {
  uint32_t w[5] = {};
  SetScreenBit(1, 1, w, 4);
  SetScreenBit(32, 1, w, 4);
  SetScreenBit(33, 1, w, 4);
  // Bit 160 is the last of five words: 159 / 32 = 4 and 159 % 32 = 31.
  SetScreenBit(160, 1, w, 4);
  EXPECT_EQ(w[0], 0x80000001u);
  EXPECT_EQ(w[1], 1u);
  EXPECT_EQ(w[4], 0x80000000u);
  SetScreenBit(32, 0, w, 4);  // any value other than 1 clears
  SetScreenBit(33, 7, w, 4);
  EXPECT_EQ(w[0], 1u);
  EXPECT_EQ(w[1], 0u);
  // Out of range: ignored, nothing outside the words is touched.
  uint32_t guarded[3] = {0, 0, 0xDEADBEEF};
  // Last index 1 means two words, bits 1 to 64. Bit 65 would land in the third element, whose
  // pattern shows any stray write.
  SetScreenBit(0, 1, guarded, 1);
  SetScreenBit(65, 1, guarded, 1);
  SetScreenBit(-3, 1, guarded, 1);
  EXPECT_EQ(guarded[0], 0u);
  EXPECT_EQ(guarded[1], 0u);
  EXPECT_EQ(guarded[2], 0xDEADBEEFu);
}

TEST(ScreenBits, CountsOverTheGivenWordsOnly) {
  const uint32_t a[5] = {0xFFFFFFFF, 0x00000001, 0x80000000, 0x0F0F0F0F, 0xFFFF0000};
  const uint32_t b[5] = {0x0000FFFF, 0x00000003, 0, 0xFFFFFFFF, 0x00010000};
  EXPECT_EQ(CountBits(a, 4), 32 + 1 + 1 + 16 + 16);
  // Index 0 still covers one word.
  EXPECT_EQ(CountBits(a, 0), 32);
  EXPECT_EQ(CountCommonBits(a, 4, b), 16 + 1 + 0 + 16 + 1);
  EXPECT_EQ(CountCommonBits(a, 4, a), CountBits(a, 4));
  // Words 0 and 1 only: 0x0000FFFF shares 16 bits with a, and 3 & 1 shares one.
  EXPECT_EQ(CountCommonBits(b, 1, a), 17);
}

TEST(ScreenBits, KeyToBitTable) {
  struct Case {
    int key, bit;
  };
  // Bit 0 means that the key has no bit, as for 2 and 8, and also for 0 and 172 just off the
  // table's ends. Several keys may share a bit: 4, 5, 6 and 9 all give 3.
  for (const Case c :
       {Case{1, 1},   Case{2, 0},     Case{3, 2},     Case{4, 3},     Case{5, 3},     Case{6, 3},
        Case{9, 3},   Case{7, 4},     Case{8, 0},     Case{10, 5},    Case{15, 10},   Case{16, 0},
        Case{17, 11}, Case{43, 37},   Case{44, 0},    Case{45, 38},   Case{48, 41},   Case{49, 0},
        Case{50, 42}, Case{82, 74},   Case{83, 0},    Case{84, 75},   Case{97, 88},   Case{98, 0},
        Case{99, 89}, Case{127, 117}, Case{128, 118}, Case{129, 118}, Case{130, 120}, Case{165, 155},
        Case{166, 0}, Case{167, 156}, Case{171, 160}, Case{0, 0},     Case{172, 0}})
    EXPECT_EQ(ScreenKeyBit(c.key), c.bit) << "key " << c.key;
  // No key reaches bit 119.
  for (int k = 1; k <= ScreenKeyCount; ++k) EXPECT_NE(ScreenKeyBit(k), 119) << "key " << k;
}

TEST(ScreenBits, KeysToBitsClearsFirstAndMergesSharedBits) {
  uint8_t keys[ScreenKeyCount] = {};
  keys[4 - 1] = keys[9 - 1] = 1;  // one shared bit
  keys[2 - 1] = 1;                // no bit
  keys[165 - 1] = 1;
  // Starting from all ones makes any word that is not cleared show up below.
  uint32_t w[5] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  ScreenKeysToBits(keys, w, 4);
  EXPECT_EQ(w[0], 1u << 2);
  EXPECT_EQ(w[1] | w[2] | w[3], 0u);
  // Key 165 has bit 155, and word 4 starts at bit 129, which leaves a shift of 26.
  EXPECT_EQ(w[4], 1u << (155 - 129));
}
