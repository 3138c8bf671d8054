#include "areascale.h"

#include "photoerror.h"
#include "picturememory.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace photos {

namespace {

constexpr int kChannels = 3;

// For each new pixel along one side, the old pixels it covers and their
// weights. Measured in units where an old pixel is `to` long and a new one
// `from` long, so every overlap is a whole number and the weights of a new
// pixel add up to exactly one.
struct Taps {
    std::vector<int> first;    // per new pixel: its first old pixel
    std::vector<int> count;    // per new pixel: how many old pixels
    std::vector<float> weight; // per new pixel: `stride` weights, `count` of them used
    int stride = 0;
};

Taps tapsFor(int from, int to)
{
    Taps taps;
    taps.stride = from / to + 2;
    taps.first.resize(size_t(to));
    taps.count.resize(size_t(to));
    taps.weight.assign(size_t(to) * size_t(taps.stride), 0.0f);
    for (int x = 0; x < to; ++x) {
        const qint64 begin = qint64(x) * from;
        const qint64 end = begin + from;
        const int first = int(begin / to);
        const int last = int((end + to - 1) / to); // one past
        taps.first[size_t(x)] = first;
        taps.count[size_t(x)] = last - first;
        for (int i = first; i < last; ++i) {
            const qint64 overlap = std::min(end, qint64(i + 1) * to) - std::max(begin, qint64(i) * to);
            taps.weight[size_t(x) * size_t(taps.stride) + size_t(i - first)] = float(overlap) / float(from);
        }
    }
    return taps;
}

} // namespace

int heightAtWidth(QSize picture, int width)
{
    if (picture.width() <= 0)
        return 0;
    return std::max(1, int(qint64(picture.height()) * width / picture.width()));
}

QImage scaleToSize(const QImage &picture, QSize size)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB888);
    if (source.isNull() && !picture.isNull())
        throw outOfMemory(picture.width(), picture.height());
    QImage target = newRgbPicture(size.width(), size.height());
    if (target.isNull())
        throw outOfMemory(size.width(), size.height());
    if (source.isNull())
        return target;

    const Taps columns = tapsFor(source.width(), size.width());
    const Taps rows = tapsFor(source.height(), size.height());
    const int sourceValues = source.width() * kChannels;
    // One new row at a time: the old rows it covers are first summed down
    // into one row of old width, which is then summed across.
    std::vector<float> band(static_cast<size_t>(sourceValues));
    for (int y = 0; y < size.height(); ++y) {
        std::fill(band.begin(), band.end(), 0.0f);
        const float *rowWeights = rows.weight.data() + size_t(y) * size_t(rows.stride);
        for (int k = 0; k < rows.count[size_t(y)]; ++k) {
            const uchar *from = source.constScanLine(rows.first[size_t(y)] + k);
            const float w = rowWeights[k];
            for (int v = 0; v < sourceValues; ++v)
                band[size_t(v)] += w * float(from[v]);
        }
        uchar *to = target.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const float *columnWeights = columns.weight.data() + size_t(x) * size_t(columns.stride);
            const float *in = band.data() + size_t(columns.first[size_t(x)]) * kChannels;
            float sum[kChannels] = {0, 0, 0};
            for (int k = 0; k < columns.count[size_t(x)]; ++k) {
                const float w = columnWeights[k];
                for (int c = 0; c < kChannels; ++c)
                    sum[c] += w * in[k * kChannels + c];
            }
            for (int c = 0; c < kChannels; ++c)
                to[x * kChannels + c] = uchar(std::clamp(int(sum[c] + 0.5f), 0, 255));
        }
    }
    return target;
}

QImage scaleToWidth(const QImage &picture, int width)
{
    return scaleToSize(picture, QSize(width, heightAtWidth(picture.size(), width)));
}

} // namespace photos
