#pragma once

#include <QByteArrayView>

namespace photos {

// Finds a JPEG file's EXIF block: the payload of an APP1 segment that begins
// with the identifier "Exif\0\0", identifier included. Empty when the file has
// none. An APP1 segment of other metadata (XMP, a maker's own) is passed over.
//
// After the start-of-image marker, when the next marker is an application
// marker, the segments are walked by their lengths until the block turns up,
// or a word that is not a marker, the start of the scan, or the end of the file
// ends the walk. Otherwise only the next 17 bytes are searched for an APP1
// marker. Every length is checked against the end of the file.
QByteArrayView findExifBlock(QByteArrayView file);

inline bool hasExifBlock(QByteArrayView file)
{
    return !findExifBlock(file).isEmpty();
}

} // namespace photos
