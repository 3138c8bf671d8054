#pragma once

#include "photos/jpegcodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

// Small files for the import's rules, written where a test wants them.
namespace importfixtures {

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

// A JPEG of the given size through the book's own codec.
inline QByteArray jpeg(int width = 40, int height = 30)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(QColor(200, 80, 20));
    return photos::encodeJpeg(picture);
}

inline QByteArray png()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Base64 folded as vCard 3.0 writers fold it: 74 characters, then a line
// beginning with a space.
inline QByteArray foldedBase64(const QByteArray &bytes)
{
    const QByteArray text = bytes.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); i += 74) {
        if (i > 0)
            out += "\r\n ";
        out += text.mid(i, 74);
    }
    return out;
}

// Every byte as =XX, with a soft line break after the given number of bytes
// (inside a multi-byte character when it falls so).
inline QByteArray quotedPrintable(const QByteArray &bytes, qsizetype breakAfter = -1)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i == breakAfter)
            out += "=\r\n";
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80 || c < 0x20 || c == '=' || c == ';')
            out += '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        else
            out += char(c);
    }
    return out;
}

} // namespace importfixtures
