#pragma once

#include "importplan.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace photos {

class PhotoMemory;

// A picture file as the import reads it.
struct PictureFile {
    std::shared_ptr<const PhotoMemory> contents; // the file as it is
    QSize size;          // the picture as the file holds it: no EXIF orientation applied
    // The whole picture for showing and storing; a JPEG may be made
    // smaller than size (see readPictureFile).
    QImage picture;
    bool isJpeg = false; // the picture came from the JPEG decoder

    QByteArrayView bytes() const;
};

// Reads a picture file: a JPEG through the one JPEG codec, any other kind
// that Qt knows by its content. A JPEG wider than `width` comes as it is
// stored at that width: decoded at the smallest of the codec's reductions
// still that wide, averaged down the rest of the way (0: at full size), so
// that storing it at that width needs no second decoding. Only a regular
// file of at most kMaxPictureFileBytes is read. Throws PhotoError when the
// file cannot be read, its kind is unknown ("拡張子 .%s の画像形式は処理できません"),
// its picture is too large (PictureTooLarge), or the JPEG codec fails.
PictureFile readPictureFile(const QString &path, int width = 0);

// What the photo column stores for the action: the file's own bytes, or a new
// JPEG of the file decoded as JPEG, scaled to the action's width by area
// averaging (the height from the file's own size), then turned. A file of
// another kind cannot be decoded as JPEG and fails with the codec's error.
QByteArray photoBytes(const PictureFile &file, const StoreAction &action);

} // namespace photos
