// The lazily worked-out twister draws exactly what std::mt19937 draws, through whole rounds of its
// state, after a seed given again partway, and through the distributions the molecule code uses.

#include "molecule/lazytwister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

TEST(LazyTwister, DrawsTheSequenceOfTheStandardTwister) {
  for (const uint32_t seed : {0u, 1u, 5489u, 0xFFFFFFFFu, 123456789u}) {
    std::mt19937 reference(seed);
    TLazyTwister lazy(seed);
    for (int k = 0; k < 3 * 624 + 5; ++k) ASSERT_EQ(lazy(), reference()) << "seed " << seed << " draw " << k;
  }
}

TEST(LazyTwister, SeedGivenAgainStartsTheSequenceAnew) {
  std::mt19937 reference;
  TLazyTwister lazy;
  for (const int draws : {0, 1, 396, 397, 398, 623, 624, 625, 1300}) {
    const uint32_t seed = static_cast<uint32_t>(draws) * 7919u + 3u;
    reference.seed(seed);
    lazy.seed(seed);
    for (int k = 0; k < draws; ++k) ASSERT_EQ(lazy(), reference()) << "after " << draws;
    // Seeded again before the round ends: the words left from the last round are not read.
    reference.seed(seed + 1);
    lazy.seed(seed + 1);
    for (int k = 0; k < 700; ++k) ASSERT_EQ(lazy(), reference()) << "reseeded after " << draws;
  }
}

TEST(LazyTwister, DistributionsDrawAlike) {
  std::mt19937 reference(11);
  TLazyTwister lazy(11);
  for (int k = 0; k < 2000; ++k) {
    const int n = 1 + k % 97;
    ASSERT_EQ(std::uniform_int_distribution<int>(0, n - 1)(lazy),
              std::uniform_int_distribution<int>(0, n - 1)(reference))
        << k;
    ASSERT_EQ(std::uniform_real_distribution<double>(0.0, 1.0)(lazy),
              std::uniform_real_distribution<double>(0.0, 1.0)(reference))
        << k;
  }
}

}  // namespace
