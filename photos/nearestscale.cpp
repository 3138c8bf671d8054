/*
 * Makes an RGB copy of a picture at another width by picking source pixels, with the column
 * positions worked out once and used for every row.
 */
#include "nearestscale.h"

#include "photoerror.h"
#include "picturememory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace photos {

namespace {

constexpr int kBytesPerPixel = 3;

} // namespace

int heightAtWidth(QSize picture, int width)
{
    if (picture.width() <= 0)
        return 0;
    // The product is taken in 64 bits before dividing: 4000 × 3000 at width 1024 gives 768, and
    // 5000 × 3 gives 0, raised to 1.
    return std::max(1, int(qint64(picture.height()) * width / picture.width()));
}

QImage scaleToWidth(const QImage &picture, int width)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB888);
    const int targetHeight = heightAtWidth(source.size(), width);
    QImage target = newRgbPicture(width, targetHeight);
    // A null source or a width below 1 also ends here, before the width sizes the column table.
    if (target.isNull())
        throw outOfMemory(width, targetHeight);

    // Target pixel x takes source column x × source width ÷ target width.
    std::vector<qsizetype> columnOffsets(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columnOffsets[size_t(x)] = qsizetype(qint64(x) * source.width() / width) * kBytesPerPixel;
    const uchar *sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    for (int y = 0; y < targetHeight; ++y) {
        // Dividing before multiplying by the stride makes the offset fall on the start of a row.
        const uchar *from = sourceBits + qint64(y) * source.height() / targetHeight * sourceStride;
        uchar *to = target.scanLine(y);
        for (int x = 0; x < width; ++x)
            std::memcpy(to + x * kBytesPerPixel, from + columnOffsets[size_t(x)], kBytesPerPixel);
    }
    return target;
}

} // namespace photos
