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

// Decodes at full size and full quality into 24-bit RGB (QImage::Format_RGB888).
QImage decodeJpeg(QByteArrayView data);

// Encodes a picture; transparent parts are put on white first.
QByteArray encodeJpeg(const QImage &picture);

} // namespace photos
