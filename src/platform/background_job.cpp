// The background threads, one a lane: each is started with its lane's first
// job and lives until the program ends. A job comes every few dozen
// microseconds while a batch runs, and waking a sleeping thread costs about
// as much, so both sides look again for a short while before they sleep.
#include "platform/background_job.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr auto kLookBeforeSleeping = std::chrono::microseconds(200);

struct Background {
  std::mutex lock;
  std::condition_variable changed;
  std::function<void()> job;  // written before `handed` counts it, read after
  std::atomic<uint64_t> handed{0};
  std::atomic<uint64_t> ended{0};
  std::atomic<int> sleepers{0};
  std::atomic<bool> quitting{false};
  std::thread thread;
  bool threadFailed = false;

  ~Background() {
    if (!thread.joinable()) return;
    quitting = true;
    Wake();
    thread.join();
  }

  // A side that changed `handed`, `ended` or `quitting` wakes the other
  // when it sleeps (or is about to: it counted itself a sleeper first).
  void Wake() {
    if (sleepers.load() == 0) return;
    std::lock_guard hold(lock);
    changed.notify_all();
  }

  template <typename Ready>
  void AwaitReady(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kLookBeforeSleeping;
    while (!ready()) {
      if (std::chrono::steady_clock::now() >= until) {
        std::unique_lock hold(lock);
        ++sleepers;
        changed.wait(hold, ready);
        --sleepers;
        return;
      }
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#else
      std::this_thread::yield();
#endif
    }
  }
};

constexpr size_t kLanes = 2;

Background& Jobs(BackgroundLane lane) {
  static Background lanes[kLanes];
  return lanes[static_cast<size_t>(lane)];
}

void Work(Background& b) {
  for (uint64_t done = 0;;) {
    b.AwaitReady([&] { return b.handed.load() > done || b.quitting.load(); });
    if (b.handed.load() == done) return;  // quitting, nothing left
    std::function<void()> job = std::move(b.job);
    job();
    b.ended = ++done;
    b.Wake();
  }
}

}  // namespace

uint64_t StartInBackground(BackgroundLane lane, std::function<void()> job) {
  Background& b = Jobs(lane);
  WaitForBackground(lane);
  if (!b.thread.joinable() && !b.threadFailed) {
    try {
      b.thread = std::thread(Work, std::ref(b));
    } catch (const std::system_error&) {
      b.threadFailed = true;
    }
  }
  if (b.threadFailed) {
    job();
    return 0;
  }
  b.job = std::move(job);
  const uint64_t number = ++b.handed;
  b.Wake();
  return number;
}

void WaitForBackground(BackgroundLane lane) {
  Background& b = Jobs(lane);
  if (!b.thread.joinable()) return;
  b.AwaitReady([&] { return b.ended.load() == b.handed.load(); });
}

void WaitForBackgroundJob(BackgroundLane lane, uint64_t job) {
  Background& b = Jobs(lane);
  if (!b.thread.joinable()) return;
  b.AwaitReady([&] { return b.ended.load() >= job; });
}
