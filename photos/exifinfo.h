#pragma once

#include <QByteArrayView>
#include <QString>

namespace photos {

// The EXIF reader of the photo import: tests a JPEG file for an EXIF block,
// reads it (either byte order), and gives the two values the import uses.
class ExifInfo {
public:
    // Whether the file carries an EXIF block (see findExifBlock).
    static bool hasExif(QByteArrayView file);

    // Reads the file's EXIF block. Throws PhotoError "TExifInfo: 不正なストリーム"
    // when there is none or its TIFF header cannot be read. Offsets inside the
    // block are never trusted: what lies outside it, or loops, is not read.
    void read(QByteArrayView file);

    // Orientation (0x0112 in IFD0): 1 when absent, 0 for a value outside 0 to 8.
    int orientation() const { return m_orientation; }
    // DateTimeOriginal (0x9003 in the Exif sub-IFD) as written, "YYYY:MM:DD HH:MM:SS";
    // empty when absent.
    const QString &dateTimeOriginal() const { return m_dateTimeOriginal; }

private:
    int m_orientation = 1;
    QString m_dateTimeOriginal;
};

} // namespace photos
