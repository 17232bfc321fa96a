#pragma once

class QThreadPool;

namespace px {

struct PoolThreads {
    int asked = 0;    // threads the pool was asked to make
    int started = 0;  // of those, the ones that run
};

// Makes the pool's threads for the whole run, before anything gives it work. Qt counts a
// thread it could not start (no room for its stack) as busy for ever and never runs the task
// handed to it, so the threads are asked for one by one, each held until all are asked for, up
// to the first that does not start; the pool keeps those and makes no other, and what it is
// given runs on the threads that started. Nothing here waits for a thread.
PoolThreads StartPoolThreads(QThreadPool& pool);

// The same for Qt's global pool, once a run: later calls return the first answer.
PoolThreads StartGlobalPoolThreads();

// Qt waits at exit for every thread its global pool holds, one that never started too, so the
// program cannot end the normal way once one did not: true then.
bool GlobalPoolHasThreadsThatNeverStarted();

}  // namespace px
