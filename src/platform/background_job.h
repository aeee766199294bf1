// One job at a time beside the calling thread, on a thread kept for it: the
// caller hands a job over, goes on with its own work, and later waits for the
// job to end. The batch conversion writes one file this way while it reads
// and draws the next.
#pragma once

#include <functional>

// Hands `job` to the background thread, after waiting for the job before it.
// Where no thread can be started, the job runs here and now.
void StartInBackground(std::function<void()> job);

// Returns once the job last handed over has ended (at once when none is).
void WaitForBackground();
