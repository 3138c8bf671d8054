#pragma once

#include <QByteArray>
#include <QImage>

namespace store {
class Dataset;
}

namespace mainwin {

// What the photo view's menu does to the current photo record. Each change
// begins editing the record (on an empty photo list, a new one) and leaves it
// unposted, like every other edit.

// A picture as the photo column keeps it: baseline JPEG at quality 90.
QByteArray encodePhoto(const QImage &image);

// Stores a picture in the current photo; false when no record could be edited.
bool storePhoto(store::Dataset &photos, const QImage &image);
// Empties the current photo's picture; false when no record could be edited.
bool clearPhoto(store::Dataset &photos);

} // namespace mainwin
