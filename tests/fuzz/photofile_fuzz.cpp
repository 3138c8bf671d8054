// A photo file on the import's path: the EXIF test and reader, then the JPEG
// decoder, on any bytes.
#include "photos/exifinfo.h"
#include "photos/jpegcodec.h"
#include "photos/photoerror.h"

#include <QImage>
#include <cstddef>
#include <cstdint>

namespace {

// The pixels a frame header anywhere in the data declares at most. A file
// that declares more is the import's own check to refuse; decoding it here
// would only measure the allocator.
quint64 largestDeclaredPixels(QByteArrayView data)
{
    quint64 largest = 0;
    for (qsizetype at = 0; at + 9 <= data.size(); ++at) {
        const auto marker = uchar(data[at + 1]);
        const bool frame = uchar(data[at]) == 0xff && marker >= 0xc0 && marker <= 0xcf && marker != 0xc4
                           && marker != 0xc8 && marker != 0xcc;
        if (!frame)
            continue;
        const quint64 height = uchar(data[at + 5]) << 8 | uchar(data[at + 6]);
        const quint64 width = uchar(data[at + 7]) << 8 | uchar(data[at + 8]);
        largest = std::max(largest, width * height);
    }
    return largest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView file(reinterpret_cast<const char *>(data), qsizetype(size));
    if (photos::ExifInfo::hasExif(file)) {
        photos::ExifInfo exif;
        try {
            exif.read(file);
            if (exif.orientation() < 0 || exif.orientation() > 8)
                __builtin_trap();
        } catch (const photos::PhotoError &) {
        }
    }
    if (photos::startsAsJpeg(file) && largestDeclaredPixels(file) <= 1024 * 1024) {
        try {
            const QImage picture = photos::decodeJpeg(file);
            if (!picture.isNull() && picture.format() != QImage::Format_RGB888)
                __builtin_trap();
        } catch (const photos::PhotoError &) {
        }
    }
    return 0;
}
