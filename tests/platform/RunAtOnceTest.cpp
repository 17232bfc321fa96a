/*
 * Checks px::RunAtOnce, which runs a piece of work for each index from 0 to count - 1. Each piece
 * must run exactly once, whether or not the global thread pool has a free thread. An exception
 * from one piece must reach the caller with its own type, but only after the other pieces have
 * ended.
 */
#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/RunAtOnce.h"

namespace {

// Holds every thread of the global pool until it goes out of scope.
struct BusyPool {
    QSemaphore release;
    QSemaphore started;
    int threads = QThreadPool::globalInstance()->maxThreadCount();
    BusyPool() {
        for (int i = 0; i < threads; ++i) {
            QThreadPool::globalInstance()->start([this] {
                started.release();
                release.acquire();
            });
        }
        // Waiting until every task has started means no pool thread is free when the constructor
        // returns.
        started.acquire(threads);
    }
    ~BusyPool() {
        release.release(threads);
        QThreadPool::globalInstance()->waitForDone();
    }
};

TEST(RunAtOnce, EveryPieceRunsOnceWhetherOrNotThePoolHasThreadsFree) {
    for (bool busy : {false, true}) {
        std::unique_ptr<BusyPool> hold;
        if (busy) {
            hold = std::make_unique<BusyPool>();
        }
        for (int count : {1, 2, 7, 64}) {
            // The counters are atomic because pieces may run on several threads at once.
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            px::RunAtOnce(count, [&](int index) { ++runs[static_cast<std::size_t>(index)]; });
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(runs[static_cast<std::size_t>(i)], 1)
                    << "piece " << i << " of " << count << (busy ? ", pool busy" : "");
            }
        }
    }
}

TEST(RunAtOnce, AFailingPieceIsThrownAgainWithItsOwnTypeAfterTheOthersEnd) {
    std::atomic<int> ended{0};
    const auto work = [&](int index) {
        if (index == 3) {
            throw std::bad_alloc();
        }
        ++ended;
    };
    EXPECT_THROW(px::RunAtOnce(8, work), std::bad_alloc);
    // Seven of the eight pieces ended, so the throw from piece 3 stopped none of the others.
    EXPECT_EQ(ended, 7);
    EXPECT_THROW(px::RunAtOnce(2, [](int) { throw std::runtime_error("x"); }), std::runtime_error);
}

}  // namespace
