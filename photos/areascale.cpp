#include "areascale.h"

#include "photoerror.h"
#include "picturememory.h"

#include <algorithm>

namespace photos {

namespace {

constexpr int kChannels = 3;

} // namespace

int heightAtWidth(QSize picture, int width)
{
    if (picture.width() <= 0)
        return 0;
    return std::max(1, int(qint64(picture.height()) * width / picture.width()));
}

// Lengths are measured in units where an old pixel is `to` long and a new one
// `from` long, so every overlap is a whole number and the weights of a new
// pixel add up to exactly one.
AreaScaler::Taps AreaScaler::tapsFor(int from, int to)
{
    Taps t;
    // Enough taps for the most old pixels a new one can overlap, but no more
    // than there are: the window of taps is kept inside the row.
    t.taps = std::min(from / to + 2, from);
    t.first.resize(size_t(to));
    t.weight.assign(size_t(to) * size_t(t.taps), 0.0f);
    for (int x = 0; x < to; ++x) {
        const qint64 begin = qint64(x) * from;
        const qint64 end = begin + from;
        const int first = std::min(int(begin / to), from - t.taps);
        t.first[size_t(x)] = first;
        for (int k = 0; k < t.taps; ++k) {
            const int i = first + k;
            const qint64 overlap = std::min(end, qint64(i + 1) * to) - std::max(begin, qint64(i) * to);
            if (overlap > 0)
                t.weight[size_t(x) * size_t(t.taps) + size_t(k)] = float(overlap) / float(from);
        }
    }
    return t;
}

AreaScaler::AreaScaler(QSize from, QSize to)
    : m_from(from), m_to(to), m_target(newRgbPicture(to.width(), to.height()))
{
    if (m_target.isNull() || from.isEmpty())
        throw outOfMemory(to.width(), to.height());
    m_columns = tapsFor(from.width(), to.width());
    m_row.resize(size_t(to.width()) * kChannels);
    m_open.resize(size_t(to.width()) * kChannels);
}

void AreaScaler::addRow(const uchar *rgb)
{
    if (m_nextRow >= m_from.height())
        return;
    // Across: every new pixel from the same few old ones, all taps taken, the
    // unused ones weighing nothing, so the loop has no branch.
    const int taps = m_columns.taps;
    const int width = m_to.width();
    const int *__restrict firsts = m_columns.first.data();
    const float *__restrict weights = m_columns.weight.data();
    float *__restrict across = m_row.data();
    for (int x = 0; x < width; ++x) {
        const uchar *__restrict in = rgb + size_t(firsts[x]) * kChannels;
        const float *__restrict w = weights + size_t(x) * size_t(taps);
        float r = 0, g = 0, b = 0;
        for (int k = 0; k < taps; ++k) {
            r += w[k] * float(in[k * kChannels]);
            g += w[k] * float(in[k * kChannels + 1]);
            b += w[k] * float(in[k * kChannels + 2]);
        }
        across[x * kChannels] = r;
        across[x * kChannels + 1] = g;
        across[x * kChannels + 2] = b;
    }

    // Down: the old row adds to each new row it overlaps. Only the last of
    // them can go on into the next old row, so one open row is enough.
    const qint64 from = m_from.height();
    const qint64 to = m_to.height();
    const qint64 begin = qint64(m_nextRow) * to;
    const qint64 end = begin + to;
    const int firstNew = int(begin / from);
    const int lastNew = int((end - 1) / from);
    const size_t values = m_row.size();
    for (int y = firstNew; y <= lastNew; ++y) {
        const qint64 overlap = std::min(end, qint64(y + 1) * from) - std::max(begin, qint64(y) * from);
        const float weight = float(overlap) / float(from);
        if (y != m_openRow) {
            m_openRow = y;
            std::fill(m_open.begin(), m_open.end(), 0.0f);
        }
        float *__restrict open = m_open.data();
        const float *__restrict row = m_row.data();
        for (size_t v = 0; v < values; ++v)
            open[v] += weight * row[v];
        if (qint64(y + 1) * from <= end) {
            emitRow(y);
            m_openRow = -1;
        }
    }
    ++m_nextRow;
}

void AreaScaler::emitRow(int y)
{
    // Local pointers that do not alias: the compiler may then use vector
    // instructions (a byte pointer could otherwise point anywhere).
    uchar *__restrict out = m_target.scanLine(y);
    const float *__restrict open = m_open.data();
    const int values = int(m_open.size());
    for (int v = 0; v < values; ++v)
        out[v] = uchar(std::clamp(int(open[v] + 0.5f), 0, 255));
}

QImage scaleToSize(const QImage &picture, QSize size)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB888);
    if (source.isNull())
        throw outOfMemory(picture.width(), picture.height());
    AreaScaler scaler(source.size(), size);
    for (int y = 0; y < source.height(); ++y)
        scaler.addRow(source.constScanLine(y));
    return std::move(scaler).result();
}

QImage scaleToWidth(const QImage &picture, int width)
{
    return scaleToSize(picture, QSize(width, heightAtWidth(picture.size(), width)));
}

} // namespace photos
