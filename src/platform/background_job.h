// One job at a time beside the calling thread, on a thread kept for it: the
// caller hands a job over, goes on with its own work, and later waits for the
// job to end. Each lane has a thread of its own, so a job of one lane never
// waits for a job of another: the batch conversion writes one file on the
// write lane and reads a later one on the read lane while it draws the next.
#pragma once

#include <cstdint>
#include <functional>

enum class BackgroundLane : uint8_t { kWrite, kRead };

// Hands `job` to the lane's thread, after waiting for the lane's job before
// it, and returns the job's number for WaitForBackgroundJob. Where no thread
// can be started, the job runs here and now.
uint64_t StartInBackground(BackgroundLane lane, std::function<void()> job);

// Returns once the job last handed to the lane has ended (at once when none is).
void WaitForBackground(BackgroundLane lane);
// Returns once the lane's job of that number has ended, whatever was handed
// to the lane after it.
void WaitForBackgroundJob(BackgroundLane lane, uint64_t job);
