#include "workerpool.h"

#include <QThread>

#include <algorithm>
#include <system_error>

namespace importing {

WorkerPool::WorkerPool(unsigned threads)
{
    try {
        for (unsigned i = 0; i < std::max(threads, 1u); ++i)
            m_threads.emplace_back([this] { work(); });
    } catch (const std::system_error &) {
        // Fewer threads, or none: run() then does the jobs itself.
    }
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

std::future<void> WorkerPool::run(std::function<void()> job)
{
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    if (m_threads.empty()) {
        task();
        return done;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(task));
    }
    m_changed.notify_one();
    return done;
}

unsigned WorkerPool::threadsFor(unsigned share)
{
    // The processors this process may run on, not all the machine has.
    const unsigned cores = unsigned(std::max(QThread::idealThreadCount(), 1));
    return std::clamp(cores * share, 1u, 8u);
}

void WorkerPool::work()
{
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            // The jobs given are run before stopping: batches wait for theirs.
            if (m_jobs.empty())
                return;
            task = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        task();
    }
}

} // namespace importing
