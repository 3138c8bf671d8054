/*
 * Loads a picture file into memory together with a decoded picture, and later turns the pair into
 * the bytes to store. readPictureFile keeps the raw contents beside the picture, because
 * photoBytes may need them again: to store them unchanged, or to decode afresh when the picture in
 * hand has the wrong size. Failures on the way leave as PhotoError.
 */
#include "picturefile.h"

#include "areascale.h"
#include "jpegcodec.h"
#include "store/limitedfile.h"
#include "photoerror.h"
#include "picturelimits.h"
#include "picturememory.h"

#include <QFileInfo>

namespace photos {

namespace {

std::shared_ptr<const PhotoMemory> readContents(const QString &path)
{
    store::LimitedFile file(path, kMaxPictureFileBytes);
    switch (file.problem()) {
    // CannotRead goes on as well: a failing readInto below raises the error for it.
    case store::LimitedFile::Problem::None:
    case store::LimitedFile::Problem::CannotRead:
        break;
    case store::LimitedFile::Problem::CannotOpen:
        throw PhotoError(QStringLiteral("ファイル %1 を開けません。\n%2").arg(path, file.errorString()));
    case store::LimitedFile::Problem::NotAFile:
        throw PhotoError(QStringLiteral("ファイル %1 を開けません。\n画像のファイルではありません。").arg(path));
    case store::LimitedFile::Problem::TooLarge:
        throw PhotoError(QStringLiteral("ファイル %1 は大きすぎます（%2 MB まで）。").arg(path).arg(kMaxPictureFileBytes >> 20));
    }
    auto contents = std::make_shared<PhotoMemory>(file.size());
    if (contents->isNull())
        throw PhotoError(QStringLiteral("ファイル %1 を読み込むメモリが足りません。").arg(path));
    if (!file.readInto(contents->data()))
        throw PhotoError(QStringLiteral("ファイル %1 を読み込めません。\n%2").arg(path, file.errorString()));
    return contents;
}

} // namespace

// The view owns nothing, so it must not outlive the contents.
QByteArrayView PictureFile::bytes() const
{
    return contents ? contents->view() : QByteArrayView();
}

PictureFile readPictureFile(const QString &path, int width)
{
    PictureFile loaded;
    // The contents must be in place first, since bytes() reads from them.
    loaded.contents = readContents(path);
    if (startsAsJpeg(loaded.bytes())) {
        DecodedJpeg decoded = decodeJpegAtWidth(loaded.bytes(), width);
        loaded.picture = std::move(decoded.picture);
        loaded.size = decoded.fullSize;
        loaded.isJpeg = true;
        return loaded;
    }
    loaded.picture = decodeOtherPicture(loaded.bytes());
    if (loaded.picture.isNull())
        throw PhotoError(QStringLiteral("拡張子 .%1 の画像形式は処理できません").arg(QFileInfo(path).suffix()));
    // This path makes no reduction, so the decoded size is the file's size.
    loaded.size = loaded.picture.size();
    return loaded;
}

QByteArray photoBytes(const PictureFile &file, const StoreAction &action)
{
    if (action.keepFile)
        return file.bytes().toByteArray();
    QImage picture;
    if (action.width > 0) {
        // The stored size comes from the file's own size, whatever reduction
        // the decoding made.
        const QSize stored(action.width, heightAtWidth(file.size, action.width));
        // A 4000 × 3000 JPEG read at width 1024 is already 1024 × 768 and is reused; if 800 is
        // chosen instead, 800 × 600 does not match and the file's bytes are decoded again.
        const bool decodedAtThatWidth = file.isJpeg && file.picture.size() == stored;
        picture = decodedAtThatWidth ? file.picture : decodeJpegAtWidth(file.bytes(), action.width).picture;
    } else {
        const bool decodedWhole = file.isJpeg && file.picture.size() == file.size;
        picture = decodedWhole ? file.picture : decodeJpeg(file.bytes());
    }
    // Turning comes last because the width applies to the unturned picture: 1024 × 768 ends as 768
    // × 1024.
    if (action.turn)
        quarterTurn(picture, *action.turn);
    return encodeJpeg(picture);
}

} // namespace photos
