// Running independent jobs side by side: the one place where the program
// uses threads for work of its own.
#pragma once

#include <cstddef>
#include <functional>

// How many jobs are worth running at once on this machine (at least 1).
size_t ParallelWorkers();

// How many files the process may hold open at once (its soft limit), or
// SIZE_MAX without one.
size_t OpenFilesLimit();

// Calls job(index, worker) once for every index below `count`, on at most
// `workers` threads at a time (the calling thread among them), and returns
// when every call has returned. `worker` (below `workers`) names the thread,
// so that each can keep memory of its own; the jobs must share nothing else.
void RunInParallel(size_t count, size_t workers,
                   const std::function<void(size_t index, size_t worker)>& job);

// Calls work(index, worker) for every index below `count` on up to `workers`
// threads of their own, while the calling thread calls done(index) for each
// index in turn as soon as its work has returned. Work runs at most `ahead`
// indexes beyond the last one done, so that its results can wait in `ahead`
// slots (slot = index % ahead). When done returns false, no further work is
// started and the call returns once the work in hand has ended.
void RunInOrder(size_t count, size_t workers, size_t ahead,
                const std::function<void(size_t index, size_t worker)>& work,
                const std::function<bool(size_t index)>& done);
