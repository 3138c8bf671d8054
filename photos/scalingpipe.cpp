/*
 * Moves chunk indices round between the decoder's thread and one worker: chunk() takes an index
 * from m_free, submit() queues it in m_filled, work() scales it and gives it back. One mutex
 * guards both lists and the closing flag, and one condition variable wakes both sides. finish()
 * must come after the last submit().
 */
#include "scalingpipe.h"

#include <system_error>

namespace photos {

ScalingPipe::ScalingPipe(QSize from, QSize to)
    : m_scaler(from, to), m_stride(size_t(from.width()) * 3),
      m_chunks(kChunks, std::vector<uchar>(m_stride * kRowsPerChunk))
{
    for (int i = kChunks - 1; i >= 0; --i)
        m_free.push_back(i);
    try {
        m_worker = std::thread([this] { work(); });
    } catch (const std::system_error &) {
        // No second thread: submit() averages the rows itself.
    }
}

ScalingPipe::~ScalingPipe()
{
    stop();
}

uchar *ScalingPipe::chunk()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_free.empty(); });
    m_current = m_free.back();
    m_free.pop_back();
    return m_chunks[size_t(m_current)].data();
}

void ScalingPipe::submit(int rows)
{
    const Filled filled{m_current, rows};
    if (!m_worker.joinable()) {
        scale(filled);
        m_free.push_back(filled.chunk);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_filled.push_back(filled);
    }
    m_changed.notify_all();
}

void ScalingPipe::scale(const Filled &filled)
{
    const uchar *rows = m_chunks[size_t(filled.chunk)].data();
    for (int i = 0; i < filled.rows; ++i)
        m_scaler.addRow(rows + size_t(i) * m_stride);
}

void ScalingPipe::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The queue is looked at before m_closing, so closing still drains it: with two chunks
        // waiting, the worker scales both and returns on the third pass.
        m_changed.wait(lock, [this] { return !m_filled.empty() || m_closing; });
        if (m_filled.empty())
            return;
        const Filled filled = m_filled.front();
        m_filled.pop_front();
        // Unlocked while averaging, so that the decoder can go on taking and submitting other
        // chunks.
        lock.unlock();
        scale(filled);
        lock.lock();
        m_free.push_back(filled.chunk);
        m_changed.notify_all();
    }
}

void ScalingPipe::stop()
{
    if (!m_worker.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

QImage ScalingPipe::finish()
{
    // After the join only this thread touches m_scaler.
    stop();
    return std::move(m_scaler).result();
}

} // namespace photos
