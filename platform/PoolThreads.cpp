#include "platform/PoolThreads.h"

#include <sys/mman.h>

#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

#include "platform/AddressLimit.h"

namespace px {

namespace {

// A thread that has not run its first task this long after it was asked for counts as one
// that did not start: Qt started it so late, if at all, that the pool is better off without it.
constexpr auto kStartBound = std::chrono::seconds(2);

// What the asking thread and the threads it asks for share. Each thread waits at the gate, so
// that each task asks for a thread of its own rather than one that is done; only the asker
// opens it.
struct Start {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;      // threads counted as started
    int readied = 0;      // of those, the ones done with `onEachThread`
    bool closed = false;  // no thread is counted any more
    bool open = false;    // the gate

    // On a thread asked for: whether it was counted in time.
    bool Enter() {
        const std::lock_guard lock(mutex);
        if (closed) {
            return false;
        }
        ++running;
        changed.notify_all();
        return true;
    }
    void Readied() {
        const std::lock_guard lock(mutex);
        ++readied;
        changed.notify_all();
    }
    void WaitAtGate() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return open; });
    }
};

void RunFirstTask(Start& start, const std::function<void()>& onEachThread) {
    if (start.Enter()) {
        try {
            if (onEachThread) {
                onEachThread();
            }
        } catch (...) {
        }
        start.Readied();
    }
    start.WaitAtGate();
}

// Whether a thread's stack could be mapped now: without that room Qt would fail to start it,
// and only the bound above would tell.
bool RoomForAStack() {
    void* room = mmap(nullptr, kPoolThreadStackSize, PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) {
        return false;
    }
    munmap(room, kPoolThreadStackSize);
    return true;
}

PoolThreads AskForThreads(QThreadPool& pool, const std::shared_ptr<Start>& start,
                          const std::function<void()>& onEachThread) {
    const int wanted = PoolThreadsWithinAddressLimit(std::max(1, pool.maxThreadCount()));
    PoolThreads threads;
    std::unique_lock lock(start->mutex);
    while (threads.asked < wanted && RoomForAStack()) {
        lock.unlock();
        try {
            pool.start([start, onEachThread] { RunFirstTask(*start, onEachThread); });
        } catch (const std::bad_alloc&) {
            // No room for another task: the pool keeps to the threads it has.
            lock.lock();
            break;
        }
        lock.lock();
        ++threads.asked;
        if (!start->changed.wait_for(lock, kStartBound,
                                     [&] { return start->running == threads.asked; })) {
            break;
        }
    }
    start->closed = true;
    threads.started = start->running;
    start->changed.wait(lock, [&] { return start->readied == threads.started; });
    start->open = true;
    start->changed.notify_all();
    return threads;
}

std::mutex g_globalMutex;
std::optional<PoolThreads> g_global;

}  // namespace

PoolThreads StartPoolThreads(QThreadPool& pool, const std::function<void()>& onEachThread) {
    ShareOneHeapUnderAddressLimit();
    pool.setExpiryTimeout(-1);
    pool.setStackSize(kPoolThreadStackSize);
    std::shared_ptr<Start> start;
    try {
        start = std::make_shared<Start>();
    } catch (const std::bad_alloc&) {
        return {};
    }
    const PoolThreads threads = AskForThreads(pool, start, onEachThread);
    // A thread that did not start stays counted as busy, so the limit is every thread asked
    // for. With none started it stays as it was: a later task asks for a thread again rather
    // than waiting in the queue for none.
    if (threads.started > 0) {
        pool.setMaxThreadCount(threads.asked);
    }
    return threads;
}

PoolThreads StartGlobalPoolThreads(const std::function<void()>& onEachThread) {
    const std::lock_guard lock(g_globalMutex);
    if (!g_global) {
        g_global = StartPoolThreads(*QThreadPool::globalInstance(), onEachThread);
    }
    return *g_global;
}

bool GlobalPoolHasThreadsThatNeverStarted() {
    const std::lock_guard lock(g_globalMutex);
    return g_global && g_global->started < g_global->asked;
}

}  // namespace px
