#include "platform/PoolThreads.h"

#include <QString>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

namespace px {

namespace {

constexpr uint kPoolThreadStack = 2u << 20;

// Qt tells of a thread it could not start only in a warning, given on the thread that asked.
thread_local int t_threadsNotStarted = 0;
std::atomic<QtMessageHandler> g_nextHandler = nullptr;

void CountThreadsNotStarted(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (message.startsWith(QLatin1String("QThread::start:"))) {
        ++t_threadsNotStarted;
    }
    if (const QtMessageHandler next = g_nextHandler.load()) {
        next(type, context, message);
    }
}

struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    void Wait() {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
    void Open() {
        const std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
};

// Every thread waits at the gate, so that each task asks for a thread of its own rather than
// one that is done; only the caller opens it.
PoolThreads AskForThreads(QThreadPool& pool, const std::shared_ptr<Gate>& gate,
                          const std::function<void()>& onEachThread) {
    const int wanted = std::max(1, pool.maxThreadCount());
    PoolThreads threads;
    t_threadsNotStarted = 0;
    try {
        while (threads.asked < wanted && t_threadsNotStarted == 0) {
            pool.start([gate, onEachThread] {
                try {
                    if (onEachThread) {
                        onEachThread();
                    }
                } catch (...) {
                }
                gate->Wait();
            });
            ++threads.asked;
        }
    } catch (const std::bad_alloc&) {
        // No room for another task: the pool keeps to the threads it has.
    }
    threads.started = threads.asked - t_threadsNotStarted;
    return threads;
}

std::mutex g_globalMutex;
std::optional<PoolThreads> g_global;

}  // namespace

PoolThreads StartPoolThreads(QThreadPool& pool, const std::function<void()>& onEachThread) {
    pool.setExpiryTimeout(-1);
    // The work shared out needs little stack; the system's 8 MB a thread would take address
    // room that the heap needs under a memory limit.
    pool.setStackSize(kPoolThreadStack);
    std::shared_ptr<Gate> gate;
    try {
        gate = std::make_shared<Gate>();
    } catch (const std::bad_alloc&) {
        return {};
    }
    g_nextHandler = qInstallMessageHandler(CountThreadsNotStarted);
    const PoolThreads threads = AskForThreads(pool, gate, onEachThread);
    qInstallMessageHandler(g_nextHandler.load());
    gate->Open();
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
