#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <cstdlib>

#include "platform/PoolThreads.h"
#include "tests/fixtures/AddressRoom.h"
#include "tests/fixtures/Sanitizers.h"

namespace {

constexpr int kThreads = 8;
constexpr int kTasks = 64;
constexpr std::size_t kStackSize = px::kPoolThreadStackSize;

// Work given to the pool after its threads were made; true when every task ran. The bound
// only turns a task that is never run into a failure instead of a test that never ends.
bool EveryTaskRuns(QThreadPool& pool) {
    QSemaphore done;
    for (int i = 0; i < kTasks; ++i) {
        pool.start([&done] { done.release(); });
    }
    return done.tryAcquire(kTasks, 60000);
}

// In a child, under a limit with room for `stacks` thread stacks: 0 when the threads that
// started are told apart from any that did not and the pool runs its work on them, else the
// number of the check that failed. The pool is never destroyed: Qt would wait for the
// thread that never started.
int StartUnderLimit(double stacks) {
    // Qt's warning of a thread it could not start is not what tells it.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(kThreads);
    LimitAddressRoom(std::size_t(stacks * double(kStackSize)), kThreads);
    std::atomic<int> readied = 0;
    const px::PoolThreads threads = px::StartPoolThreads(*pool, [&readied] { ++readied; });
    // Asking stops before a thread there is no room for, or at the first that does not start.
    const int notStarted = threads.asked - threads.started;
    if (notStarted < 0 || notStarted > 1) {
        return 2;
    }
    // A thread counted as started ran its first task before the pool was handed back.
    if (readied != threads.started) {
        return 6;
    }
    if (stacks < 1) {
        return threads.started == 0 ? 0 : 3;
    }
    if (threads.started < 1 || threads.started >= kThreads) {
        return 4;
    }
    return EveryTaskRuns(*pool) ? 0 : 5;
}

TEST(PoolThreads, EveryThreadAskedForStartsWhenThereIsRoomAndTheWorkRunsOnThem) {
    QThreadPool pool;
    pool.setMaxThreadCount(kThreads);
    const px::PoolThreads threads = px::StartPoolThreads(pool);
    EXPECT_EQ(threads.asked, kThreads);
    EXPECT_EQ(threads.started, kThreads);
    EXPECT_EQ(pool.maxThreadCount(), kThreads);
    EXPECT_TRUE(EveryTaskRuns(pool));
    EXPECT_TRUE(pool.waitForDone());
}

TEST(PoolThreads, ThreadsThatCannotStartLeaveNoOneWaiting) {
    if (!kAddressLimitsHold) {
        GTEST_SKIP() << "the sanitizer's shadow memory makes an address-space limit meaningless";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Room for some stacks but not all, and for none.
    for (double stacks : {3.5, 1.5, 0.5}) {
        EXPECT_EXIT(std::_Exit(StartUnderLimit(stacks)), testing::ExitedWithCode(0), "")
            << "room for " << stacks << " stacks";
    }
}

}  // namespace
