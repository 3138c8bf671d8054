#include "importing/workerpool.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace importing;

// A batch waits for its job when it goes, and a pool that goes still runs
// every job it was given: either way nothing a job works on is freed under it.
TEST(WorkerPool, JobsGivenAreRunBeforeThePoolOrTheirBatchGoes)
{
    std::atomic<int> ran = 0;
    {
        WorkerPool pool(3);
        for (int i = 0; i < 200; ++i)
            pool.run([&] { ++ran; });
    }
    EXPECT_EQ(ran, 200);

    WorkerPool pool(1);
    bool done = false;
    {
        const PendingJob slow(pool.run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        }));
    }
    EXPECT_TRUE(done);
}

TEST(WorkerPool, WhatAJobThrowsComesOutOfGet)
{
    WorkerPool pool(2);
    PendingJob failing(pool.run([] { throw std::runtime_error("broken"); }));
    EXPECT_THROW(failing.get(), std::runtime_error);
    PendingJob fine(pool.run([] {}));
    EXPECT_NO_THROW(fine.get());
}
