#include "search/searchworkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// The slices of a search run side by side: every task posted together is running before any of
// them ends. Twice, so that the second round runs on the workers that the first one left idle.
TEST(AdvancedSearchThreads, TasksPostedTogetherRunSideBySide) {
  constexpr int tasks = 8;
  for (int round = 0; round < 2; ++round) {
    std::atomic<int> started{0}, met{0}, ended{0};
    for (int k = 0; k < tasks; ++k)
      TSearchWorkers::Shared().Post(&started, [&](TThread&) {
        ++started;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (started < tasks && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        met += started == tasks;
        ++ended;
      });
    while (ended < tasks) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(met, tasks) << "round " << round;
  }
}
