/*
 * Reads a template's picture files and checks the size they declare before any pixels are decoded,
 * so a small file declaring a huge picture is turned away early.
 */
#include "printpicture.h"

#include "store/limitedfile.h"
#include "photos/photoerror.h"
#include "photos/picturelimits.h"

namespace printing {

PictureFileRead readPictureForPrinting(const QString &path)
{
    store::LimitedFile file(path, photos::kMaxPictureFileBytes);
    PictureFileRead read;
    read.data = file.readAll();
    // Asked after readAll, so that a failure during the reading is seen too.
    switch (file.problem()) {
    case store::LimitedFile::Problem::None:
        break;
    case store::LimitedFile::Problem::CannotOpen:
    case store::LimitedFile::Problem::CannotRead:
        read.problem = file.errorString();
        return read;
    case store::LimitedFile::Problem::NotAFile:
        read.problem = QStringLiteral("普通のファイルではありません");
        return read;
    case store::LimitedFile::Problem::TooLarge:
        read.problem = QStringLiteral("%1 MB より大きいファイルです").arg(photos::kMaxPictureFileBytes >> 20);
        return read;
    }
    if (!pictureWithinLimits(read.data)) {
        read.data.clear();
        read.problem = kPictureTooLarge;
    }
    return read;
}

// Data whose size cannot be told passes; whether it is a picture at all shows when it is decoded.
bool pictureWithinLimits(QByteArrayView data)
{
    const QSize declared = photos::declaredPictureSize(data);
    return !declared.isValid() || photos::withinPixelLimit(declared);
}

// A PhotoError ends here as a null image, so callers test for null and need not catch it.
QImage decodePictureForPrinting(QByteArrayView data)
{
    try {
        return photos::decodeOtherPicture(data);
    } catch (const photos::PhotoError &) {
        return QImage();
    }
}

} // namespace printing
