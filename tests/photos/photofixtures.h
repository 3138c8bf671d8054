#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <optional>

// Pictures for the photo tests: the shared camera files, and small JPEGs with
// hand-made EXIF blocks.
namespace photofixtures {

inline QString sharedPhotoPath(const QString &name)
{
    return QStringLiteral(HARUNIRE_SHARED_DATA "/photos/") + name;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

inline QByteArray sharedPhoto(const QString &name)
{
    return readFile(sharedPhotoPath(name));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A segment: marker FF code, two-byte length, payload.
inline QByteArray segment(uchar code, const QByteArray &payload)
{
    const int length = int(payload.size()) + 2;
    QByteArray s;
    s.append(char(0xFF)).append(char(code)).append(char(length >> 8)).append(char(length & 0xFF));
    return s + payload;
}

// A JPEG with these bytes put right after its start-of-image marker.
inline QByteArray afterStart(const QByteArray &jpeg, const QByteArray &inserted)
{
    return jpeg.left(2) + inserted + jpeg.mid(2);
}

// The TIFF structure of an EXIF block: IFD0 with the orientation (as SHORT, or
// as LONG) and a pointer to an Exif sub-IFD holding DateTimeOriginal.
struct Tiff {
    bool bigEndian = false;
    std::optional<int> orientation{};
    bool orientationAsLong = false;
    std::optional<QByteArray> dateTimeOriginal{}; // written with its terminating zero
    std::optional<quint32> exifIfdOffset{};       // overrides where the pointer points

    QByteArray bytes() const
    {
        QByteArray out = bigEndian ? QByteArray("MM\0\x2A", 4) : QByteArray("II\x2A\0", 4);
        put32(out, 8);
        const int entries = int(orientation.has_value()) + int(dateTimeOriginal.has_value());
        const quint32 ifd0Size = 2 + 12 * quint32(entries) + 4;
        const quint32 exifIfd = 8 + ifd0Size;
        const quint32 dateData = exifIfd + 2 + 12 + 4;
        put16(out, quint16(entries));
        if (orientation) {
            put16(out, 0x0112);
            put16(out, orientationAsLong ? 4 : 3);
            put32(out, 1);
            if (orientationAsLong) {
                put32(out, quint32(*orientation));
            } else {
                put16(out, quint16(*orientation));
                put16(out, 0);
            }
        }
        if (dateTimeOriginal) {
            put16(out, 0x8769);
            put16(out, 4);
            put32(out, 1);
            put32(out, exifIfdOffset.value_or(exifIfd));
        }
        put32(out, 0);
        if (dateTimeOriginal) {
            put16(out, 1);
            put16(out, 0x9003);
            put16(out, 2);
            put32(out, quint32(dateTimeOriginal->size() + 1));
            put32(out, dateData);
            put32(out, 0);
            out += *dateTimeOriginal;
            out += '\0';
        }
        return out;
    }

    // The APP1 segment of the block.
    QByteArray app1() const { return segment(0xE1, QByteArray("Exif\0\0", 6) + bytes()); }

private:
    void put16(QByteArray &out, quint16 v) const
    {
        const char b[2] = {char(v >> 8), char(v & 0xFF)};
        out.append(bigEndian ? b[0] : b[1]).append(bigEndian ? b[1] : b[0]);
    }
    void put32(QByteArray &out, quint32 v) const
    {
        if (bigEndian) {
            put16(out, quint16(v >> 16));
            put16(out, quint16(v & 0xFFFF));
        } else {
            put16(out, quint16(v & 0xFFFF));
            put16(out, quint16(v >> 16));
        }
    }
};

// A picture whose four quarters have their own colours, so that a turn shows
// where each corner went, even through JPEG's losses.
inline QImage quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    QPainter painter(&image);
    const int w = width / 2;
    const int h = height / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, width - w, h, Qt::green);
    painter.fillRect(0, h, w, height - h, Qt::blue);
    painter.fillRect(w, h, width - w, height - h, Qt::yellow);
    return image;
}

// Which quarter colour a pixel is closest to, after JPEG.
inline QString colourName(QColor c)
{
    const std::pair<QColor, const char *> named[] = {
        {Qt::red, "red"}, {Qt::green, "green"}, {Qt::blue, "blue"}, {Qt::yellow, "yellow"}};
    const char *best = "";
    int bestDistance = 1 << 30;
    for (const auto &[colour, name] : named) {
        const int d = std::abs(colour.red() - c.red()) + std::abs(colour.green() - c.green()) +
                      std::abs(colour.blue() - c.blue());
        if (d < bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    return QString::fromLatin1(best);
}

} // namespace photofixtures
