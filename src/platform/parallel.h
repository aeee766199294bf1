// Running independent jobs side by side: the one place where the program
// uses threads for work of its own.
#pragma once

#include <cstddef>
#include <functional>

// How many jobs are worth running at once on this machine (at least 1).
size_t ParallelWorkers();

// Calls job(index, worker) once for every index below `count`, on at most
// `workers` threads at a time (the calling thread among them), and returns
// when every call has returned. `worker` (below `workers`) names the thread,
// so that each can keep memory of its own; the jobs must share nothing else.
void RunInParallel(size_t count, size_t workers,
                   const std::function<void(size_t index, size_t worker)>& job);
