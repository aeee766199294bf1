// Jobs handed out one index at a time to a few threads.
#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// More threads than this gain little for a batch of small files, and the
// machine is shared with whatever else the user runs.
constexpr size_t kMostWorkers = 8;

}  // namespace

size_t ParallelWorkers() {
  const size_t cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores, 1, kMostWorkers);
}

void RunInParallel(size_t count, size_t workers,
                   const std::function<void(size_t index, size_t worker)>& job) {
  workers = std::clamp<size_t>(workers, 1, std::max<size_t>(count, 1));
  std::atomic<size_t> next{0};
  const auto work = [&](size_t worker) {
    for (size_t i; (i = next.fetch_add(1)) < count;) job(i, worker);
  };
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  // A thread that cannot be started leaves its share to the others.
  try {
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(work, w);
  } catch (const std::system_error&) {
  }
  work(0);
  for (std::thread& thread : threads) thread.join();
}
