// Jobs handed out one index at a time to a few threads.
#include "platform/parallel.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <mutex>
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

size_t OpenFilesLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return static_cast<size_t>(limit.rlim_cur);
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

namespace {

// What the workers of RunInOrder and the thread that takes their results share.
struct OrderedJobs {
  std::mutex lock;
  std::condition_variable workAllowed;  // for workers: slots came free, or the end
  std::condition_variable workDone;     // for the taker: the job it waits for finished
  size_t next = 0;                      // the next index to hand out
  size_t taken = 0;                     // indexes below this are done
  size_t idleWorkers = 0;               // waiting for a free slot
  bool takerWaits = false;
  bool stop = false;
  std::vector<uint8_t> finished;        // per slot
};

}  // namespace

void RunInOrder(size_t count, size_t workers, size_t ahead,
                const std::function<void(size_t index, size_t worker)>& work,
                const std::function<bool(size_t index)>& done) {
  if (count == 0) return;
  ahead = std::max<size_t>(ahead, 1);
  workers = std::clamp<size_t>(workers, 1, count);
  OrderedJobs jobs;
  jobs.finished.assign(ahead, 0);
  const auto run = [&](size_t worker) {
    std::unique_lock hold(jobs.lock);
    for (;;) {
      ++jobs.idleWorkers;
      jobs.workAllowed.wait(hold, [&] {
        return jobs.stop || jobs.next >= count || jobs.next < jobs.taken + ahead;
      });
      --jobs.idleWorkers;
      if (jobs.stop || jobs.next >= count) return;
      const size_t index = jobs.next++;
      hold.unlock();
      work(index, worker);
      hold.lock();
      jobs.finished[index % ahead] = 1;
      if (jobs.takerWaits && index == jobs.taken) jobs.workDone.notify_one();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers);
  try {
    for (size_t w = 0; w < workers; ++w) threads.emplace_back(run, w);
  } catch (const std::system_error&) {
  }
  if (threads.empty()) {
    // No thread could be started: the work is done here, one job at a time.
    for (size_t i = 0; i < count; ++i) {
      work(i, 0);
      if (!done(i)) break;
    }
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    {
      std::unique_lock hold(jobs.lock);
      jobs.takerWaits = true;
      jobs.workDone.wait(hold, [&] { return jobs.finished[i % ahead] != 0; });
      jobs.takerWaits = false;
    }
    const bool goOn = done(i);
    std::lock_guard hold(jobs.lock);
    jobs.finished[i % ahead] = 0;
    jobs.taken = i + 1;
    if (!goOn) jobs.stop = true;
    // Idle workers are woken once a quarter of the slots is free, not for
    // every slot: each wake-up costs more than a job's bookkeeping.
    const bool slotsFree = jobs.next + (ahead + 3) / 4 <= jobs.taken + ahead;
    if (jobs.idleWorkers > 0 && (slotsFree || !goOn || jobs.taken == count))
      jobs.workAllowed.notify_all();
    if (!goOn) break;
  }
  for (std::thread& thread : threads) thread.join();
}
