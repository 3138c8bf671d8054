#pragma once

#include <QByteArray>
#include <QDate>
#include <optional>

namespace importing {

// A photo as the photo table keeps it.
struct StoredPhoto {
    QByteArray bytes;
    QDate shot; // from EXIF; invalid when unknown
};

// A JPEG that came with an address, stored as the photo page stores a file
// with the size dialog's width: the file as it is when no wider than width
// and upright, else made at that width and turned upright through the one
// JPEG codec. Nothing when the JPEG cannot be decoded or is too large.
std::optional<StoredPhoto> photoForStore(const QByteArray &jpeg, int width);

} // namespace importing
