#pragma once

#include <functional>

class QThreadPool;

namespace px {

struct PoolThreads {
    int asked = 0;    // threads the pool was asked to make
    int started = 0;  // of those, the ones that run
};

// The stack each pool thread gets: the work shared out needs little, and the system's 8 MB a
// thread would take address room that the heap needs under a memory limit.
inline constexpr unsigned kPoolThreadStackSize = 2u << 20;

// Makes the pool's threads for the whole run, before anything gives it work. Qt counts a
// thread it could not start (no room for its stack) as busy for ever and never runs the task
// handed to it, and tells of it only in a warning that logging rules can silence; so the
// threads are asked for one by one, each counted as started only once its first task runs, up
// to the first that does not start. The pool keeps those and makes no other, and what it is
// given runs on the threads that started. Each thread counted first runs `onEachThread` (what it
// throws is dropped), such as readying what each thread keeps of its own, and this returns once
// every one has. Under an address-space limit the pool makes fewer threads (see AddressLimit.h).
PoolThreads StartPoolThreads(QThreadPool& pool, const std::function<void()>& onEachThread = {});

// The same for Qt's global pool, once a run: later calls return the first answer.
PoolThreads StartGlobalPoolThreads(const std::function<void()>& onEachThread = {});

// Qt waits at exit for every thread its global pool holds, one that never started too, so the
// program cannot end the normal way once one did not: true then.
bool GlobalPoolHasThreadsThatNeverStarted();

}  // namespace px
