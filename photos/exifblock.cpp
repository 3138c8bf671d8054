/*
 * Locates the EXIF payload in a JPEG held in memory and returns a view into the caller's bytes,
 * which must outlive it. findExifBlock checks the start marker and picks the segment walk or the
 * short window scan; both pass their APP1 candidates to exifPayloadAt, which gets its bounds from
 * segmentEnd.
 */
#include "exifblock.h"

#include <algorithm>

namespace photos {

namespace {

constexpr uchar kMarker = 0xFF;
constexpr uchar kApp0 = 0xE0;
constexpr uchar kApp1 = 0xE1;
constexpr uchar kApp15 = 0xEF;
constexpr uchar kStartOfScan = 0xDA;
constexpr uchar kEndOfImage = 0xD9;
constexpr qsizetype kScanWindow = 17;
constexpr char kExifIdentifier[] = {'E', 'x', 'i', 'f', 0, 0};

uchar byteAt(QByteArrayView file, qsizetype at)
{
    return uchar(file[at]);
}

// Where the segment whose marker starts at `at` ends; -1 when its length is
// impossible or runs past the end of the file.
qsizetype segmentEnd(QByteArrayView file, qsizetype at)
{
    if (at + 4 > file.size())
        return -1;
    // The length is big-endian and counts its own two bytes but not the marker: 00 10 after a
    // marker at offset 2 means 16, so the segment ends at 2 + 2 + 16 = 20.
    const qsizetype length = (qsizetype(byteAt(file, at + 2)) << 8) | byteAt(file, at + 3);
    if (length < 2 || at + 2 + length > file.size())
        return -1;
    return at + 2 + length;
}

// The APP1 segment at `at`, when it holds an EXIF block.
QByteArrayView exifPayloadAt(QByteArrayView file, qsizetype at)
{
    const qsizetype end = segmentEnd(file, at);
    if (end < 0)
        return {};
    // segmentEnd returns at least at + 4, so this length cannot be negative.
    const QByteArrayView payload = file.sliced(at + 4, end - at - 4);
    if (!payload.startsWith(QByteArrayView(kExifIdentifier, sizeof kExifIdentifier)))
        return {};
    return payload;
}

QByteArrayView walkSegments(QByteArrayView file)
{
    qsizetype at = 2;
    while (at + 2 <= file.size() && byteAt(file, at) == kMarker) {
        const uchar code = byteAt(file, at + 1);
        if (code == kStartOfScan || code == kEndOfImage)
            break;
        if (code == kApp1) {
            const QByteArrayView block = exifPayloadAt(file, at);
            if (!block.isEmpty())
                return block;
        }
        // Each step moves on by at least four bytes, so the walk must end.
        at = segmentEnd(file, at);
        if (at < 0)
            break;
    }
    return {};
}

QByteArrayView scanWindow(QByteArrayView file)
{
    // In a long file end is 19, so the last marker tried starts at offset 17; its segment may
    // reach beyond the window.
    const qsizetype end = std::min(file.size(), 2 + kScanWindow);
    for (qsizetype at = 2; at + 1 < end; ++at) {
        if (byteAt(file, at) == kMarker && byteAt(file, at + 1) == kApp1) {
            const QByteArrayView block = exifPayloadAt(file, at);
            if (!block.isEmpty())
                return block;
        }
    }
    return {};
}

} // namespace

QByteArrayView findExifBlock(QByteArrayView file)
{
    if (file.size() < 4 || byteAt(file, 0) != kMarker || byteAt(file, 1) != 0xD8)
        return {};
    const uchar next = byteAt(file, 3);
    if (byteAt(file, 2) == kMarker && next >= kApp0 && next <= kApp15)
        return walkSegments(file);
    return scanWindow(file);
}

} // namespace photos
