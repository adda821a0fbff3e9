#include "drawing/layouthelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Every task runs exactly once, whether helpers share the work or the caller runs it alone, and
// while other threads run layouts of their own at the same time.
TEST(LayoutHelpers, EveryTaskRunsOnceWithAndWithoutHelpers) {
  const unsigned helpers = LayoutHelperCount();
  for (const unsigned used : {3u, 0u}) {
    SetLayoutHelperCount(used);
    std::vector<std::thread> callers;
    std::vector<std::vector<std::atomic<int>>> runs(4);
    for (auto& r : runs) {
      r = std::vector<std::atomic<int>>(64);
      callers.emplace_back([&r] { RunLayoutTasks(r.size(), [&r](size_t k) { ++r[k]; }); });
    }
    for (std::thread& t : callers) t.join();
    for (const auto& r : runs)
      for (size_t k = 0; k < r.size(); ++k)
        EXPECT_EQ(r[k], 1) << "task " << k << " with " << used << " helpers";
  }
  SetLayoutHelperCount(helpers);
}

TEST(LayoutHelpers, ATasksExceptionReachesTheCallerAfterAllTasksEnded) {
  std::atomic<int> ended{0};
  EXPECT_THROW(RunLayoutTasks(16,
                              [&ended](size_t k) {
                                ++ended;
                                if (k == 5) throw std::runtime_error("task 5");
                              }),
               std::runtime_error);
  EXPECT_EQ(ended, 16);
}

}  // namespace
