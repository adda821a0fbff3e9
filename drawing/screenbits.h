#pragma once
// Screen words: arrays of 32-bit words in which bit n (1-based) is bit (n - 1) mod 32 of word
// (n - 1) div 32. Five words hold the 160 screen bits stored with every structure.

#include <cstdint>

constexpr int ScreenWordCount = 5;
constexpr int ScreenKeyCount = 171;
constexpr int MaxCommonBitWords = 100;

// Sets (Value 1) or clears (any other value) bit N of Words[0..High]; N outside 1..32 (High + 1)
// is ignored.
void SetScreenBit(int N, int Value, uint32_t* Words, int High);
// Set bits in Words[0..High].
int CountBits(const uint32_t* Words, int High);
// Bits set in both A and B over words 0..High (High below MaxCommonBitWords).
int CountCommonBits(const uint32_t* A, int High, const uint32_t* B);
// The screen bit of key K (1..171); 0 for a key without a bit.
int ScreenKeyBit(int K);
// Clears Words[0..High] and sets the bit of every key k with Keys[k - 1] != 0.
void ScreenKeysToBits(const uint8_t (&Keys)[ScreenKeyCount], uint32_t* Words, int High);
