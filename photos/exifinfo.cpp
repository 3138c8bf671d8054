/*
 * Extracts the orientation and the original shooting time from a JPEG's EXIF block through
 * libexif. read first resets both values, then has the block located and its TIFF header checked
 * before the library parses it. After a throw the object therefore holds the defaults, not the
 * values of an earlier picture.
 */
#include "exifinfo.h"

#include "exifblock.h"
#include "photoerror.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <cstring>
#include <memory>

namespace photos {

namespace {

constexpr qsizetype kIdentifierSize = 6; // "Exif\0\0"
constexpr qsizetype kTiffHeaderSize = 8;
constexpr int kOrientationAbsent = 1;
constexpr int kOrientationInvalid = 0;

struct ExifDataUnref {
    void operator()(ExifData *data) const { exif_data_unref(data); }
};
using ExifDataPtr = std::unique_ptr<ExifData, ExifDataUnref>;

PhotoError unreadable()
{
    return PhotoError(QStringLiteral("TExifInfo: 不正なストリーム"));
}

// The TIFF header: byte order, the number 42, and an IFD0 inside the block.
bool tiffHeaderIsSound(QByteArrayView tiff)
{
    // Byte order, number and IFD0 offset fill exactly eight bytes, so the reads below stay inside.
    if (tiff.size() < kTiffHeaderSize)
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(tiff.data());
    ExifByteOrder order;
    if (std::memcmp(bytes, "II", 2) == 0)
        order = EXIF_BYTE_ORDER_INTEL;
    else if (std::memcmp(bytes, "MM", 2) == 0)
        order = EXIF_BYTE_ORDER_MOTOROLA;
    else
        return false;
    if (exif_get_short(bytes + 2, order) != 42)
        return false;
    // The offset counts from the start of the TIFF header. The smallest accepted, 8, needs a block
    // of at least 10 bytes after the identifier.
    const ExifLong ifd0 = exif_get_long(bytes + 4, order);
    // IFD0 must at least hold its two-byte entry count.
    return ifd0 >= kTiffHeaderSize && qsizetype(ifd0) + 2 <= tiff.size();
}

int numberOf(const ExifEntry &entry, ExifByteOrder order)
{
    if (entry.components < 1 || !entry.data)
        return kOrientationAbsent;
    switch (entry.format) {
    case EXIF_FORMAT_SHORT:
        return entry.size >= 2 ? exif_get_short(entry.data, order) : kOrientationAbsent;
    case EXIF_FORMAT_LONG:
        // Capped so that the cast to int cannot turn negative; a capped value is still above 8,
        // and read reports it as 0.
        return entry.size >= 4 ? int(std::min<ExifLong>(exif_get_long(entry.data, order), 0xFFFF)) : kOrientationAbsent;
    case EXIF_FORMAT_BYTE:
        return entry.size >= 1 ? entry.data[0] : kOrientationAbsent;
    default:
        return kOrientationAbsent;
    }
}

QString asciiOf(const ExifEntry &entry)
{
    if (!entry.data)
        return QString();
    const auto *text = reinterpret_cast<const char *>(entry.data);
    // The text need not end in a NUL, so the entry's size bounds the search for one.
    return QString::fromLatin1(text, qsizetype(strnlen(text, entry.size)));
}

} // namespace

bool ExifInfo::hasExif(QByteArrayView file)
{
    return hasExifBlock(file);
}

void ExifInfo::read(QByteArrayView file)
{
    m_orientation = kOrientationAbsent;
    m_dateTimeOriginal.clear();
    const QByteArrayView block = findExifBlock(file);
    // A block that was found begins with the six-byte identifier, so slicing it off is in range;
    // the empty case is caught first.
    if (block.isEmpty() || !tiffHeaderIsSound(block.sliced(kIdentifierSize)))
        throw unreadable();

    ExifDataPtr data(exif_data_new());
    if (!data)
        throw unreadable();
    // Left on, this option would fill in "mandatory" tags the camera never
    // wrote, a shooting date of today among them.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char *>(block.data()),
                        static_cast<unsigned int>(block.size()));
    // Entry data keeps the file's byte order, so numberOf needs it to decode the raw bytes.
    const ExifByteOrder order = exif_data_get_byte_order(data.get());

    if (const ExifEntry *entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION)) {
        const int value = numberOf(*entry, order);
        // 6 stays 6, while 9 becomes 0.
        m_orientation = value >= 0 && value <= 8 ? value : kOrientationInvalid;
    }
    if (const ExifEntry *entry = exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL))
        m_dateTimeOriginal = asciiOf(*entry);
}

} // namespace photos
