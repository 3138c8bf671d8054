#include "picturefile.h"

#include "jpegcodec.h"
#include "nearestscale.h"
#include "photoerror.h"

#include <QFile>
#include <QFileInfo>

namespace photos {

PictureFile readPictureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PhotoError(QStringLiteral("ファイル %1 を開けません。\n%2").arg(path, file.errorString()));
    PictureFile loaded;
    loaded.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PhotoError(QStringLiteral("ファイル %1 を読み込めません。\n%2").arg(path, file.errorString()));

    if (startsAsJpeg(loaded.bytes)) {
        loaded.picture = decodeJpeg(loaded.bytes);
        loaded.isJpeg = true;
        return loaded;
    }
    loaded.picture = QImage::fromData(loaded.bytes);
    if (loaded.picture.isNull())
        throw PhotoError(QStringLiteral("拡張子 .%1 の画像形式は処理できません").arg(QFileInfo(path).suffix()));
    return loaded;
}

QByteArray photoBytes(const PictureFile &file, const StoreAction &action)
{
    if (action.keepFile)
        return file.bytes;
    QImage picture = file.isJpeg ? file.picture : decodeJpeg(file.bytes);
    if (action.width > 0)
        picture = scaleToWidth(picture, action.width);
    if (action.turn)
        quarterTurn(picture, *action.turn);
    return encodeJpeg(picture);
}

} // namespace photos
