#include "platform/RunAtOnce.h"

#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

#if defined(__SANITIZE_THREAD__)
#define PX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PX_THREAD_SANITIZER 1
#endif
#endif

#if defined(PX_THREAD_SANITIZER)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace px {

namespace {

// The pool hands tasks over under locks the thread sanitizer cannot see (Qt is not built with
// it): what the caller did before handing over is made visible to the task by hand.
[[maybe_unused]] char g_handOver;

void HandOver() {
#if defined(PX_THREAD_SANITIZER)
    __tsan_release(&g_handOver);
#endif
}

void TakeOver() {
#if defined(PX_THREAD_SANITIZER)
    __tsan_acquire(&g_handOver);
#endif
}

struct SharedRun {
    const std::function<void(int)>* work = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int ended = 0;
    std::exception_ptr failure;
};

// Takes indices until none are left; a pool task that starts after the caller has returned
// finds none and touches nothing but the shared record it keeps alive.
void TakePieces(SharedRun& run) {
    for (int index = run.next.fetch_add(1); index < run.count; index = run.next.fetch_add(1)) {
        std::exception_ptr failure;
        try {
            (*run.work)(index);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(run.mutex);
        if (failure && !run.failure) {
            run.failure = failure;
        }
        if (++run.ended == run.count) {
            run.finished.notify_all();
        }
    }
}

}  // namespace

void RunAtOnce(int count, const std::function<void(int)>& work) {
    if (count <= 0) {
        return;
    }
    auto run = std::make_shared<SharedRun>();
    run->work = &work;
    run->count = count;
    QThreadPool* pool = QThreadPool::globalInstance();
    try {
        for (int i = 1; i < count; ++i) {
            std::function<void()> task = [run] {
                TakeOver();
                TakePieces(*run);
            };
            HandOver();
            pool->start(std::move(task));
        }
    } catch (const std::bad_alloc&) {
        // No room for another task: this thread takes the pieces the tasks started leave.
    }
    TakePieces(*run);
    std::unique_lock lock(run->mutex);
    run->finished.wait(lock, [&] { return run->ended == run->count; });
    if (run->failure) {
        std::rethrow_exception(run->failure);
    }
}

}  // namespace px
