// The window's clocks and its tick source: a thread firing the timer tick at
// the PC timer's rate on absolute deadlines, so that ticks never drift.
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_signals.h"
#include "platform/timer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TickSource {
  std::thread thread;
  std::mutex lock;
  std::condition_variable stopped;
  bool stop = false;
  ~TickSource();
};

TickSource& Ticks() {
  static TickSource source;
  return source;
}

const Clock::time_point programStart = Clock::now();

void StopTicks(TickSource& t) {
  if (!t.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(t.lock);
    t.stop = true;
  }
  t.stopped.notify_all();
  t.thread.join();
}

// A program leaving without closing graphics still ends its tick thread.
TickSource::~TickSource() {
  StopTicks(*this);
}

void RunTicks(TickSource& t) {
  const std::chrono::duration<double> period(1.0 / kTickHz);
  Clock::time_point start = Clock::now();
  uint64_t fired = 0;
  std::unique_lock<std::mutex> lock(t.lock);
  for (;;) {
    const Clock::time_point due = start + std::chrono::duration_cast<Clock::duration>(
                                              period * static_cast<double>(fired + 1));
    if (t.stopped.wait_until(lock, due, [&] { return t.stop; })) return;
    ++fired;
    // After a long stall (a suspended machine) the schedule starts again from
    // now rather than firing every missed tick in one burst.
    if (Clock::now() - due > std::chrono::seconds(1)) {
      start = Clock::now();
      fired = 0;
    }
    lock.unlock();
    FireTick();
    if (TakeCloseSignal()) RequestClose();
    lock.lock();
  }
}

}  // namespace

void BackendStartTicks() {
  TickSource& t = Ticks();
  if (t.thread.joinable()) return;
  t.stop = false;
  t.thread = std::thread(RunTicks, std::ref(t));
}

void BackendStopTicks() {
  StopTicks(Ticks());
}

uint64_t BackendMonotonicMs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - programStart).count());
}

void BackendTimeOfDay(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(whole);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count();
  hours = static_cast<uint8_t>(local.tm_hour);
  minutes = static_cast<uint8_t>(local.tm_min);
  seconds = static_cast<uint8_t>(local.tm_sec);
  hundredths = static_cast<uint8_t>(ms >= 0 && ms < 1000 ? ms / 10 : 0);
}
