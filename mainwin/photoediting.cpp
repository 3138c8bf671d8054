#include "photoediting.h"

#include "dataset.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace mainwin {

namespace {
const QString kPictureColumn = QStringLiteral("Gazou");
} // namespace

QByteArray encodePhoto(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(90);
    // JPEG has no transparency: put a picture with an alpha channel on white.
    QImage opaque(image.size(), QImage::Format_RGB888);
    opaque.fill(Qt::white);
    if (image.hasAlphaChannel()) {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    } else {
        opaque = image.convertToFormat(QImage::Format_RGB888);
    }
    if (!writer.write(opaque))
        return QByteArray();
    return bytes;
}

bool storePhoto(store::Dataset &photos, const QImage &image)
{
    const QByteArray bytes = encodePhoto(image);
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
