/*
 * Both functions put the record into editing if it is not there yet, then change the picture
 * column.
 */
#include "photoediting.h"

#include "store/dataset.h"
#include "photos/jpegcodec.h"

namespace mainwin {

namespace {
const QString kPictureColumn = QStringLiteral("Gazou");
} // namespace

bool storePhoto(store::Dataset &photos, const QImage &image)
{
    // Encoding comes before edit(), so a picture that cannot be encoded does not start an edit.
    const QByteArray bytes = photos::encodeJpeg(image);
    if (bytes.isEmpty() || (!photos.isEditing() && !photos.edit()))
        return false;
    photos.setBlob(kPictureColumn, bytes);
    return true;
}

bool clearPhoto(store::Dataset &photos)
{
    if (!photos.isEditing() && !photos.edit())
        return false;
    photos.clear(kPictureColumn);
    return true;
}

} // namespace mainwin
