#include "picturefile.h"

#include "jpegcodec.h"
#include "nearestscale.h"
#include "photoerror.h"
#include "picturememory.h"

#include <QFile>
#include <QFileInfo>

namespace photos {

namespace {

std::shared_ptr<const PhotoMemory> readContents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PhotoError(QStringLiteral("ファイル %1 を開けません。\n%2").arg(path, file.errorString()));
    const qint64 size = file.size();
    auto contents = std::make_shared<PhotoMemory>(size);
    if (contents->isNull())
        throw PhotoError(QStringLiteral("ファイル %1 を読み込むメモリが足りません。").arg(path));
    if (file.read(contents->data(), size) != size)
        throw PhotoError(QStringLiteral("ファイル %1 を読み込めません。\n%2").arg(path, file.errorString()));
    return contents;
}

} // namespace

QByteArrayView PictureFile::bytes() const
{
    return contents ? contents->view() : QByteArrayView();
}

PictureFile readPictureFile(const QString &path)
{
    PictureFile loaded;
    loaded.contents = readContents(path);
    if (startsAsJpeg(loaded.bytes())) {
        loaded.picture = decodeJpeg(loaded.bytes());
        loaded.isJpeg = true;
        return loaded;
    }
    loaded.picture = QImage::fromData(loaded.bytes());
    if (loaded.picture.isNull())
        throw PhotoError(QStringLiteral("拡張子 .%1 の画像形式は処理できません").arg(QFileInfo(path).suffix()));
    return loaded;
}

QByteArray photoBytes(const PictureFile &file, const StoreAction &action)
{
    if (action.keepFile)
        return file.bytes().toByteArray();
    QImage picture = file.isJpeg ? file.picture : decodeJpeg(file.bytes());
    if (action.width > 0)
        picture = scaleToWidth(picture, action.width);
    if (action.turn)
        quarterTurn(picture, *action.turn);
    return encodeJpeg(picture);
}

} // namespace photos
