/*
 * Applies the same pseudo-random edits to a TBlockList and a std::vector and requires both to
 * agree.
 */
#include "platform/rtl/blocklist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Random insertions, deletions and reads across many block splits must match a plain vector.
TEST(TBlockList, MatchesAPlainSequence) {
  TBlockList<std::string> list;
  std::vector<std::string> reference;
  // The fixed seed makes each run repeat the same steps, so a failure can be reproduced.
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int step = 0; step < 30000; ++step) {
    const uint32_t r = next();
    const auto size = static_cast<uint32_t>(reference.size());
    // Seven steps in ten insert and two erase, so the list keeps growing; an empty list must
    // insert.
    if (r % 10 < 7 || size == 0) {
      // A quarter of the insertions append; the others pick from 0 to size inclusive.
      const int32_t at =
          (r >> 8) % 4 == 0 ? static_cast<int32_t>(size) : static_cast<int32_t>((r >> 4) % (size + 1));
      const std::string value = "v" + std::to_string(step);
      list.Insert(at, value);
      reference.insert(reference.begin() + at, value);
    } else if (r % 10 < 9) {
      const auto at = static_cast<int32_t>((r >> 4) % size);
      ASSERT_EQ(list.Erase(at), reference[static_cast<std::size_t>(at)]);
      reference.erase(reference.begin() + at);
    } else {
      list.Consolidate();
    }
    if (step % 997 == 0) {
      ASSERT_EQ(list.Size(), static_cast<int32_t>(reference.size()));
      for (int32_t i = 0; i < list.Size(); ++i)
        ASSERT_EQ(list[i], reference[static_cast<std::size_t>(i)]) << i;
    }
  }
  // TakeAll must hand over the items in order and leave the list empty.
  const std::vector<std::string> all = list.TakeAll();
  EXPECT_EQ(all, reference);
  EXPECT_TRUE(list.Empty());
}
