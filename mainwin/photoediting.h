#pragma once

#include <QImage>

namespace store {
class Dataset;
}

namespace mainwin {

// What the photo view's menu does to the current photo record. Each change
// begins editing the record (on an empty photo list, a new one) and leaves it
// unposted, like every other edit.

// Stores a picture in the current photo as a new JPEG, made by the book's one
// JPEG codec; false when no record could be edited. Throws photos::PhotoError
// when the picture cannot be encoded.
bool storePhoto(store::Dataset &photos, const QImage &image);
// Empties the current photo's picture; false when no record could be edited.
bool clearPhoto(store::Dataset &photos);

} // namespace mainwin
