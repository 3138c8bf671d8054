/*
 * Checks a picture's declared size against the pixel limit and decodes the kinds Qt reads, with
 * the check made before the pixels are read.
 */
#include "picturelimits.h"

#include "photoerror.h"

#include <QBuffer>
#include <QImageReader>

namespace photos {

namespace {

QSize readerSize(QImageReader &reader)
{
    const QSize size = reader.size();
    // QSize counts 0 × 0 as valid, so an empty size is turned into an invalid one here.
    return size.width() > 0 && size.height() > 0 ? size : QSize();
}

} // namespace

bool withinPixelLimit(QSize declared)
{
    // Two int sides can overflow an int product, hence 64 bits: 12000 × 8000 passes, 12000 × 9000
    // does not.
    return declared.width() > 0 && declared.height() > 0 &&
           qint64(declared.width()) * declared.height() <= kMaxPicturePixels;
}

QSize declaredPictureSize(QByteArrayView data)
{
    // fromRawData copies nothing, so the caller's data must stay alive while the reader works.
    QByteArray raw = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readerSize(reader);
}

QImage decodeOtherPicture(QByteArrayView data)
{
    if (data.isEmpty())
        return QImage();
    QByteArray raw = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize declared = readerSize(reader);
    if (declared.isValid() && !withinPixelLimit(declared))
        throw PictureTooLarge();
    return reader.read();
}

} // namespace photos
