#pragma once

#include "areascale.h"

#include <QImage>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace photos {

// Hands rows from a decoder to an AreaScaler working on a second thread, so
// that averaging down overlaps decoding instead of following it. The decoder
// fills chunks of rows in place; a few chunks go round between the two.
// Without a second thread the rows are averaged as they are handed over.
class ScalingPipe {
public:
    static constexpr int kRowsPerChunk = 16;

    // Throws PhotoError when there is no memory for the new picture.
    ScalingPipe(QSize from, QSize to);
    ~ScalingPipe();
    ScalingPipe(const ScalingPipe &) = delete;
    ScalingPipe &operator=(const ScalingPipe &) = delete;

    // Room for kRowsPerChunk old rows of three bytes a pixel, for the decoder
    // to fill; waits while every chunk is with the scaler.
    uchar *chunk();
    size_t stride() const { return m_stride; }
    // The chunk chunk() gave, filled with this many rows, goes to the scaler.
    void submit(int rows);
    // Waits for the rows handed over, then gives the new picture.
    QImage finish();

private:
    static constexpr int kChunks = 4;
    struct Filled {
        int chunk;
        int rows;
    };
    void scale(const Filled &filled);
    void work();
    void stop();

    AreaScaler m_scaler;
    size_t m_stride;
    std::vector<std::vector<uchar>> m_chunks;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Filled> m_filled;
    std::vector<int> m_free;
    int m_current = -1;
    bool m_closing = false;
    std::thread m_worker;
};

} // namespace photos
