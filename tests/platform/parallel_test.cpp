// Jobs run side by side: every index exactly once, on a worker it may keep
// memory for, all done when the call returns.
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(RunInParallel, EveryIndexOnceOnAKnownWorker) {
  struct Case {
    size_t count, workers;
  };
  const Case cases[] = {{0, 4}, {1, 8}, {5, 1}, {3, 8}, {1000, 4}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " jobs on " + std::to_string(c.workers));
    std::vector<std::atomic<int>> runs(c.count);
    std::atomic<bool> badWorker{false};
    RunInParallel(c.count, c.workers, [&](size_t index, size_t worker) {
      if (worker >= std::max<size_t>(c.workers, 1)) badWorker = true;
      ++runs[index];
    });
    EXPECT_FALSE(badWorker);
    for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
  }
  EXPECT_GE(ParallelWorkers(), 1u);
}

}  // namespace
