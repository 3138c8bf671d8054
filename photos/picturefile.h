#pragma once

#include "importplan.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <memory>

namespace photos {

class PhotoMemory;

// A picture file as the import reads it.
struct PictureFile {
    std::shared_ptr<const PhotoMemory> contents; // the file as it is
    QImage picture;      // as the file holds it: no EXIF orientation applied
    bool isJpeg = false; // the picture came from the JPEG decoder

    QByteArrayView bytes() const;
};

// Reads a picture file: a JPEG through the one JPEG codec, any other kind
// that Qt knows by its content. Throws PhotoError when the file cannot be
// read, its kind is unknown ("拡張子 .%s の画像形式は処理できません"), or the
// JPEG codec fails.
PictureFile readPictureFile(const QString &path);

// What the photo column stores for the action: the file's own bytes, or a new
// JPEG of the file decoded as JPEG, scaled to the action's width, then turned.
// A file of another kind cannot be decoded as JPEG and fails with the codec's error.
QByteArray photoBytes(const PictureFile &file, const StoreAction &action);

} // namespace photos
