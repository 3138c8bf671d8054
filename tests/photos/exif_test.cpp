/*
 * Checks the path from a JPEG file to a shooting date: finding the EXIF block among the segments,
 * reading orientation and original date from its TIFF data, and turning that date text into a
 * QDate. The first test compares shared photos with a tab-separated manifest; the others build
 * their input in memory, so that one detail at a time can be varied or damaged. Most cases sit in
 * tables, and SCOPED_TRACE puts the case's name into a failure message.
 */
#include "photos/exifblock.h"
#include "photos/exifinfo.h"
#include "photos/jpegcodec.h"
#include "photos/photoerror.h"
#include "photofixtures.h"
#include "photos/shootingdate.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

using namespace photos;
using namespace photofixtures;

namespace {

// One line of the shared photos' MANIFEST.tsv, by column name.
struct ManifestRow {
    // Cells keyed by the header's column names. A column that is absent reads as an empty string,
    // not as an error.
    QHash<QString, QString> fields;
    QString operator[](const char *column) const { return fields.value(QString::fromLatin1(column)); }
};

// Empty lines are dropped, so a final line break adds no row. Empty cells are kept, since dropping
// them would shift later values under the wrong column. The file must have at least its header
// line.
QList<ManifestRow> manifest()
{
    const QStringList lines = QString::fromUtf8(readFile(sharedPhotoPath(QStringLiteral("MANIFEST.tsv"))))
                                  .split(u'\n', Qt::SkipEmptyParts);
    const QStringList header = lines.first().split(u'\t');
    QList<ManifestRow> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(u'\t');
        ManifestRow row;
        // Stops at the shorter of the two: a short row lacks its last columns, and cells beyond
        // the header are ignored.
        for (qsizetype c = 0; c < header.size() && c < cells.size(); ++c)
            row.fields.insert(header[c], cells[c]);
        rows.append(row);
    }
    return rows;
}

QByteArray smallJpeg()
{
    return encodeJpeg(quarters(16, 16));
}

// Gives the message of the PhotoError that reading raises, or an empty string when reading
// succeeds, so both outcomes can be compared in one way. Other exceptions pass through and fail
// the test.
QString readError(const QByteArray &file)
{
    try {
        ExifInfo().read(file);
    } catch (const PhotoError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Every shared photo: whether it has an EXIF block, its orientation and its
// shooting date as the manifest lists them, in either byte order, through
// foreign segments, stray bytes and an IFD loop.
TEST(ExifInfo, ReadsWhatTheManifestListsForEverySharedPhoto)
{
    const QList<ManifestRow> rows = manifest();
    // The fixed count keeps a shortened manifest from passing with fewer photos checked; it has to
    // change when photos are added.
    ASSERT_EQ(rows.size(), 24);
    for (const ManifestRow &row : rows) {
        SCOPED_TRACE(row["file"].toStdString());
        const QByteArray file = sharedPhoto(row["file"]);
        // A dash in byte_order marks a photo without EXIF. Such a photo is skipped after the
        // hasExif check, because reading it would raise an error.
        const bool exif = row["byte_order"] != QStringLiteral("-");
        EXPECT_EQ(ExifInfo::hasExif(file), exif);
        if (!exif)
            continue;
        ExifInfo info;
        info.read(file);
        const QString orientation = row["orientation"];
        // A dash here means the photo has no orientation entry, for which 1 is the default.
        EXPECT_EQ(info.orientation(), orientation == QStringLiteral("-") ? 1 : orientation.toInt());
        const QString date = row["datetimeoriginal"];
        EXPECT_EQ(info.dateTimeOriginal(), date == QStringLiteral("-") ? QString() : date);
    }
}

TEST(ExifBlock, MarkerWalkAndTheShortScan)
{
    const QByteArray jpeg = smallJpeg(); // SOI, APP0 JFIF, tables, ...
    const QByteArray exif = Tiff{}.app1();
    // The explicit length of 34 keeps the zero byte inside the text and the literal's closing one;
    // without it the array would end at the first zero.
    const QByteArray xmp = segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x/>", 34));
    // Four bytes of content make a segment of eight bytes with its marker and length. One such
    // table puts the EXIF segment 8 bytes further on, within the short scan; three put it 24 bytes
    // on, beyond the 17.
    const QByteArray dqt = segment(0xDB, QByteArray(4, '\x01'));
    QByteArray exifTooLong = exif;
    // Byte 2 is the high byte of the big-endian segment length, so the length becomes at least
    // 0x7F00, or 32512, in a file far smaller than that.
    exifTooLong[2] = char(0x7F); // its length runs past the end of the file
    struct Case {
        const char *name;
        QByteArray file;
        bool hasExif;
    } cases[] = {
        {"EXIF first", afterStart(jpeg, exif), true},
        {"EXIF after JFIF", afterStart(jpeg, segment(0xE0, "JFIF") + exif), true},
        {"XMP only", afterStart(jpeg, xmp), false},
        {"XMP, then EXIF", afterStart(jpeg, xmp + exif), true},
        {"a maker's APP1", afterStart(jpeg, segment(0xE1, "QVCI\0data")), false},
        {"no APP1 at all", jpeg, false},
        {"EXIF beyond stray bytes", afterStart(jpeg, segment(0xE0, "JFIF") + "\x12\x34" + exif), false},
        {"EXIF whose length runs past the end", afterStart(QByteArray("\xFF\xD8", 2), exifTooLong), false},
        {"tables first, EXIF within 17 bytes", afterStart(jpeg, dqt + exif), true},
        {"tables first, EXIF later", afterStart(jpeg, dqt + dqt + dqt + exif), false},
        {"start-of-image only", QByteArray("\xFF\xD8", 2), false},
        {"empty", QByteArray(), false},
        {"PNG", QByteArray("\x89PNG\r\n\x1A\n", 8) + exif, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasExifBlock(c.file), c.hasExif);
        if (c.hasExif) {
            // The block found starts at the Exif signature, past the segment's marker and length.
            EXPECT_TRUE(findExifBlock(c.file).startsWith(QByteArrayView("Exif\0\0", 6)));
        }
    }
}

// A missing orientation gives 1, but one that is present and outside 1 to 8 gives 0, so the two
// can be told apart. A bad sub-IFD offset costs only the date; the orientation, which stands in
// IFD0, is still read.
TEST(ExifInfo, ValuesInBothByteOrdersAndTheirDefaults)
{
    struct Case {
        const char *name;
        Tiff tiff;
        int orientation;
        QString date;
    } cases[] = {
        {"little-endian", {.orientation = 6, .dateTimeOriginal = "2011:04:02 18:30:10"}, 6,
         QStringLiteral("2011:04:02 18:30:10")},
        {"big-endian", {.bigEndian = true, .orientation = 8, .dateTimeOriginal = "2004:10:19 06:10:01"}, 8,
         QStringLiteral("2004:10:19 06:10:01")},
        {"orientation as a long", {.bigEndian = true, .orientation = 6, .orientationAsLong = true}, 6, QString()},
        {"no orientation", {.dateTimeOriginal = "2002:05:25 07:08:26"}, 1, QStringLiteral("2002:05:25 07:08:26")},
        {"orientation out of range", {.orientation = 9}, 0, QString()},
        {"orientation 0", {.bigEndian = true, .orientation = 0}, 0, QString()},
        // Offsets that point outside the block or back into IFD0 read nothing.
        {"Exif sub-IFD beyond the block",
         {.orientation = 6, .dateTimeOriginal = "2011:04:02 18:30:10", .exifIfdOffset = 0x7FFFFFF0}, 6, QString()},
        {"Exif sub-IFD that is IFD0",
         {.bigEndian = true, .orientation = 3, .dateTimeOriginal = "2011:04:02 18:30:10", .exifIfdOffset = 8}, 3,
         QString()},
    };
    const QByteArray jpeg = smallJpeg();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExifInfo info;
        info.read(afterStart(jpeg, c.tiff.app1()));
        EXPECT_EQ(info.orientation(), c.orientation);
        EXPECT_EQ(info.dateTimeOriginal(), c.date);
    }
}

TEST(ExifInfo, AnUnreadableBlockIsAnError)
{
    const QByteArray jpeg = smallJpeg();
    const QByteArray good = Tiff{.orientation = 6}.bytes();
    // Puts any TIFF bytes behind a correct Exif signature, so that the TIFF data is the only thing
    // wrong.
    auto withTiff = [&jpeg](const QByteArray &tiff) {
        return afterStart(jpeg, segment(0xE1, QByteArray("Exif\0\0", 6) + tiff));
    };
    QByteArray wrongMagic = good;
    // The header's magic number is 42, stored from byte 2 in little-endian order; this makes it
    // 43.
    wrongMagic[2] = 43;
    QByteArray ifd0Outside = good;
    // Byte 4 is the low byte of the offset to IFD0, which now points at least 240 bytes in, past
    // the end of this small block.
    ifd0Outside[4] = char(0xF0);
    const QString unreadable = QStringLiteral("TExifInfo: 不正なストリーム");
    EXPECT_EQ(readError(withTiff("XX" + good.mid(2))), unreadable);
    EXPECT_EQ(readError(withTiff(wrongMagic)), unreadable);
    EXPECT_EQ(readError(withTiff(ifd0Outside)), unreadable);
    // Six bytes end in the middle of the header, before the IFD0 offset is complete.
    EXPECT_EQ(readError(withTiff(good.left(6))), unreadable);
    EXPECT_EQ(readError(jpeg), unreadable); // no block at all
    // The undamaged bytes in the same wrapping must read without error, which shows that the
    // failures above come from the damage.
    EXPECT_EQ(readError(withTiff(good)), QString());
}

// Each number is taken from its fixed position, so the one-digit month in 2014:4:24 shifts the
// rest and gives no date. The time must be real too, colons included: hour 24 or dots between its
// parts void the whole date, though only the date is returned. Text after the seconds is ignored.
// February 29 passes for 2012, a leap year, and fails for 2013.
TEST(ShootingDate, FixedPlacesMustFormARealDateAndTime)
{
    const struct {
        const char *text;
        QDate date;
    } cases[] = {
        {"2014:04:24 12:18:42", QDate(2014, 4, 24)},
        {"2005:01:31 05:51:17", QDate(2005, 1, 31)},
        {"2014-04-24 12:18:42", QDate(2014, 4, 24)}, // the separators of the date are not looked at
        {"2012:02:29 23:59:59", QDate(2012, 2, 29)},
        {"2014:04:24 12:18:42 extra", QDate(2014, 4, 24)},
        {"", QDate()},
        {"    :  :     :  :  ", QDate()},
        {"0000:00:00 00:00:00", QDate()},
        {"2013:02:29 12:00:00", QDate()},
        {"2014:04:24 24:00:00", QDate()},
        {"2014:04:24 12.18.42", QDate()},
        {"2014:04:24", QDate()},
        {"2014:4:24 12:18:42", QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shootingDate(QString::fromLatin1(c.text)), c.date);
    }
}
