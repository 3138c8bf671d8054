#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace importing {

// A few threads kept for the length of one import, so that a job of each
// batch does not start a thread of its own: starting one, with its stack and
// its allocator's memory, cost more than a small batch's work. Jobs start in
// the order given; destroying the pool runs the jobs given and then stops.
class WorkerPool {
public:
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // Done when the job has run; what it threw comes out of get(). Without
    // a thread to be had, the job is run here.
    std::future<void> run(std::function<void()> job);

    // share threads for each processor this process may run on, 8 at most.
    static unsigned threadsFor(unsigned share);

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::packaged_task<void()>> m_jobs;
    bool m_stop = false;
    std::vector<std::thread> m_threads; // last: they start once the rest is there
};

// A job's future that is waited for when it goes, so that what the job works
// on cannot be freed under it.
class PendingJob {
public:
    PendingJob() = default;
    explicit PendingJob(std::future<void> done) : m_done(std::move(done)) {}
    PendingJob(PendingJob &&) = default;
    PendingJob &operator=(PendingJob &&other) noexcept
    {
        wait();
        m_done = std::move(other.m_done);
        return *this;
    }
    ~PendingJob() { wait(); }

    // Rethrows what the job threw.
    void get()
    {
        if (m_done.valid())
            m_done.get();
    }

private:
    void wait()
    {
        if (m_done.valid())
            m_done.wait();
    }

    std::future<void> m_done;
};

} // namespace importing
