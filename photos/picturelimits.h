#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace photos {

// The limits on pictures from outside (photos, template pictures), in one
// place. The largest camera photos have about 100 million pixels; a header
// that declares more is damage or a trap, and decoding it as declared would
// take gigabytes. A picture file is at most this many bytes.
inline constexpr qint64 kMaxPicturePixels = 100'000'000;
inline constexpr qint64 kMaxPictureFileBytes = qint64(64) << 20;

bool withinPixelLimit(QSize declared);

// The size the picture's header declares, read without decoding; invalid when
// the kind is unknown or the header says nothing.
QSize declaredPictureSize(QByteArrayView data);

// Decodes a picture of any kind Qt knows by its content, after checking its
// declared size: throws PictureTooLarge beyond the limit; null when the data
// is no picture Qt can read.
QImage decodeOtherPicture(QByteArrayView data);

} // namespace photos
