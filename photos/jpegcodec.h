#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace photos {

// The one JPEG codec of the address book, on libjpeg. Every JPEG the book makes
// comes out of encodeJpeg, so all stored photos are alike: baseline, quality 90
// with the library's default settings and forced baseline tables, a JFIF header
// and no other metadata. A fatal codec error throws PhotoError "JPEG エラー #n"
// (n is libjpeg's message code); warnings, such as stray bytes before a
// marker, are not errors.

// True when the data begins with the JPEG start-of-image marker.
bool startsAsJpeg(QByteArrayView data);

// A decoded JPEG and the size the file holds.
struct DecodedJpeg {
    QImage picture;
    QSize fullSize;
};

// Decodes into 24-bit RGB (QImage::Format_RGB888). With a width, at the
// smallest of the reductions libjpeg makes in the DCT itself (1/2, 1/4, 1/8)
// that is still at least that wide, which spares most of the work for a
// picture that is to be made smaller anyway; with 0, at full size. A header
// declaring more pixels than the limit (picturelimits.h) throws
// PictureTooLarge before anything is allocated.
DecodedJpeg decodeJpegForWidth(QByteArrayView data, int width);
// The same, then averaged down by area (areascale.h) to the width and
// heightAtWidth(fullSize, width) in the same pass, row by row, so that the
// reduced picture is never held whole; a picture no wider than the width
// comes out at its own size.
DecodedJpeg decodeJpegAtWidth(QByteArrayView data, int width);
// Decodes the whole file and keeps nothing: throws as the decoders do when
// the file would not decode.
void verifyJpeg(QByteArrayView data);
// At full size and full quality.
QImage decodeJpeg(QByteArrayView data);

// Encodes a picture; transparent parts are put on white first.
QByteArray encodeJpeg(const QImage &picture);

} // namespace photos
