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

namespace {

// Work side by side, results taken in order: every index worked once and
// done once in increasing order, never more than `ahead` indexes of work
// beyond the last one done; a false from done stops the rest.
TEST(RunInOrder, DoneInOrderWithinTheWindowAndStoppable) {
  struct Case {
    size_t count, workers, ahead, stopAt;  // stopAt: done returns false there
  };
  const Case cases[] = {{0, 4, 8, 99}, {1, 8, 1, 99}, {1000, 4, 16, 5000}, {500, 3, 7, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " jobs, stop at " + std::to_string(c.stopAt));
    std::vector<std::atomic<int>> worked(c.count);
    std::atomic<size_t> lastDone{0};
    std::atomic<bool> tooFarAhead{false};
    std::vector<size_t> done;
    RunInOrder(
        c.count, c.workers, c.ahead,
        [&](size_t index, size_t) {
          if (index >= lastDone.load() + c.ahead) tooFarAhead = true;
          ++worked[index];
        },
        [&](size_t index) {
          EXPECT_EQ(worked[index].load(), 1) << index;
          done.push_back(index);
          lastDone = index + 1;
          return index != c.stopAt;
        });
    EXPECT_FALSE(tooFarAhead);
    const size_t expected = std::min(c.count, c.stopAt + 1);
    ASSERT_EQ(done.size(), expected);
    for (size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i], i);
    for (size_t i = 0; i < c.count; ++i) EXPECT_LE(worked[i].load(), 1) << i;
  }
}

}  // namespace
