#include "quarterturn.h"

#include "photoerror.h"
#include "picturememory.h"

#include <algorithm>
#include <cstring>

namespace photos {

namespace {

constexpr int kBytesPerPixel = 3;
// Square tiles keep both the rows read and the rows written in the cache.
constexpr int kTile = 32;

} // namespace

void quarterTurn(QImage &picture, TurnDirection direction)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB888);
    if (source.isNull() && !picture.isNull())
        throw outOfMemory(picture.width(), picture.height());
    const int width = source.width();
    const int height = source.height();
    QImage target = newRgbPicture(height, width);
    if (target.isNull() && !source.isNull())
        throw outOfMemory(height, width);

    const bool clockwise = direction == TurnDirection::Clockwise;
    const uchar *sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    uchar *targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    for (int y0 = 0; y0 < height; y0 += kTile) {
        const int y1 = std::min(height, y0 + kTile);
        for (int x0 = 0; x0 < width; x0 += kTile) {
            const int x1 = std::min(width, x0 + kTile);
            for (int y = y0; y < y1; ++y) {
                const uchar *from = sourceBits + y * sourceStride;
                // Source pixel (x, y) goes to column height - 1 - y, row x when
                // turning right, and to column y, row width - 1 - x when turning left.
                const int column = clockwise ? height - 1 - y : y;
                for (int x = x0; x < x1; ++x) {
                    const int row = clockwise ? x : width - 1 - x;
                    std::memcpy(targetBits + row * targetStride + column * kBytesPerPixel,
                                from + x * kBytesPerPixel, kBytesPerPixel);
                }
            }
        }
    }
    picture = std::move(target);
}

} // namespace photos
