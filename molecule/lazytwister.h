#pragma once
// The 32-bit Mersenne twister (the very sequence of std::mt19937 for the same seed) with its state
// worked out only as far as the draws need it. Most users seed it afresh for each molecule and draw
// a few dozen numbers: std::mt19937 would fill all 624 words at the seed and twist them all at the
// first draw. Here the seed's recurrence runs just far enough ahead for the word being twisted,
// and each word is twisted when it is drawn, which gives the same words, as the twist of a word
// reads only its successor, not yet twisted, and words already twisted.

#include <cstddef>
#include <cstdint>

class TLazyTwister {
 public:
  // The type and range of std::mt19937, so that the standard distributions draw alike from both.
  using result_type = uint_fast32_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xFFFFFFFFu; }

  explicit TLazyTwister(result_type Seed = 5489u) { seed(Seed); }

  void seed(result_type Seed) {
    FState[0] = static_cast<uint32_t>(Seed);
    FSeeded = 1;
    FNext = 0;
  }

  result_type operator()() {
    if (FNext == N) FNext = 0;
    const size_t k = FNext++;
    // The words the twist of word k reads: its successor and the one M words on, both not yet
    // twisted in the first round.
    const size_t ahead = k + M < N ? k + M + 1 : N;
    if (FSeeded < ahead) SeedUpTo(ahead);
    const uint32_t y = (FState[k] & Upper) | (FState[k + 1 < N ? k + 1 : 0] & Lower);
    const uint32_t from = FState[k + M < N ? k + M : k + M - N];
    FState[k] = from ^ (y >> 1) ^ ((y & 1u) != 0 ? Matrix : 0u);
    uint32_t z = FState[k];
    z ^= z >> 11;
    z ^= (z << 7) & 0x9D2C5680u;
    z ^= (z << 15) & 0xEFC60000u;
    z ^= z >> 18;
    return z;
  }

 private:
  static constexpr size_t N = 624, M = 397;
  static constexpr uint32_t Matrix = 0x9908B0DFu, Upper = 0x80000000u, Lower = 0x7FFFFFFFu;

  void SeedUpTo(size_t End) {
    for (size_t i = FSeeded; i < End; ++i)
      FState[i] = 1812433253u * (FState[i - 1] ^ (FState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    FSeeded = End;
  }

  uint32_t FState[N];
  size_t FSeeded;  // words 0 .. FSeeded - 1 hold the seed's recurrence (or are twisted)
  size_t FNext;    // the word drawn next
};
