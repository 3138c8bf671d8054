#include "tests/support/declaredsize.h"
#include "photos/importplan.h"
#include "photos/jpegcodec.h"
#include "photos/photoerror.h"
#include "photofixtures.h"
#include "photos/picturefile.h"
#include "photos/picturelimits.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace photos;
using namespace photofixtures;

namespace {

constexpr auto Original = SizeChoice::OriginalSize;
constexpr auto Resize = SizeChoice::Resize;
constexpr auto Q1 = ImportQuestion::TurnUpright;
constexpr auto Q2 = ImportQuestion::ReEncode;
constexpr auto None = ImportQuestion::None;
constexpr auto Right = TurnDirection::Clockwise;
constexpr auto Left = TurnDirection::CounterClockwise;
const StoreAction Keep{};

StoreAction reEncode(int width, std::optional<TurnDirection> turn = std::nullopt)
{
    return {false, width, turn};
}

} // namespace

// Every row of the import's table: which question is asked, and for each
// answer whether the file is kept byte for byte or made anew, at which width
// and turned which way.
TEST(ImportPlan, TableOfActions)
{
    const struct {
        ImportCase facts;
        ImportQuestion question;
        StoreAction onYes; // also the action when nothing is asked
        StoreAction onNo;
    } cases[] = {
        // EXIF, original size
        {{true, Original, 1, 4000, 1024}, None, Keep, Keep},
        {{true, Original, 3, 4000, 1024}, None, Keep, Keep},
        {{true, Original, 0, 4000, 1024}, None, Keep, Keep},
        {{true, Original, 6, 4000, 1024}, Q1, reEncode(0, Right), Keep},
        {{true, Original, 8, 800, 1024}, Q1, reEncode(0, Left), Keep},
        // EXIF, resize
        {{true, Resize, 6, 4000, 1024}, None, reEncode(1024, Right), reEncode(1024, Right)},
        {{true, Resize, 8, 1025, 1024}, None, reEncode(1024, Left), reEncode(1024, Left)},
        {{true, Resize, 1, 4000, 1024}, None, reEncode(1024), reEncode(1024)},
        {{true, Resize, 7, 4000, 1024}, None, reEncode(1024), reEncode(1024)},
        {{true, Resize, 6, 1024, 1024}, None, reEncode(0, Right), reEncode(0, Right)},
        {{true, Resize, 8, 640, 1024}, None, reEncode(0, Left), reEncode(0, Left)},
        {{true, Resize, 1, 1024, 1024}, None, Keep, Keep},
        {{true, Resize, 5, 640, 1024}, None, Keep, Keep},
        // no EXIF: the orientation is not known, so nothing is turned
        {{false, Original, 1, 800, 1024}, Q2, reEncode(0), Keep},
        {{false, Original, 6, 800, 1024}, Q2, reEncode(0), Keep},
        {{false, Resize, 1, 800, 640}, None, reEncode(640), reEncode(640)},
        {{false, Resize, 6, 800, 640}, None, reEncode(640), reEncode(640)},
        {{false, Resize, 1, 800, 1024}, None, Keep, Keep},
        {{false, Resize, 1, 800, 800}, None, Keep, Keep},
    };
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(row++);
        EXPECT_EQ(questionFor(c.facts), c.question);
        EXPECT_EQ(actionFor(c.facts, true), c.onYes);
        EXPECT_EQ(actionFor(c.facts, false), c.onNo);
    }
    EXPECT_EQ(questionText(Q1), QStringLiteral("画像サイズが大きいと、画像を縦長に変換するのに\n少々時間がかかります。"
                                               "それでも実行しますか？\n[はい]で変換します。[いいえ]でそのまま保存します。"));
    EXPECT_EQ(questionText(Q2), QStringLiteral("画像サイズを変更しますか？\n[はい]で変換します。[いいえ]でそのまま保存します。"));
}

// Scaling applies to the picture as the file holds it, the turn after it: a
// 4000 × 3000 photo lying on its side becomes 768 × 1024.
TEST(PictureFile, ScalesThenTurnsAndKeepsFilesByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("camera.jpg"));
    const QByteArray camera = afterStart(encodeJpeg(quarters(4000, 3000)), Tiff{.orientation = 6}.app1());
    ASSERT_TRUE(writeFile(path, camera));
    const PictureFile file = readPictureFile(path);
    EXPECT_TRUE(file.isJpeg);
    EXPECT_EQ(file.picture.size(), QSize(4000, 3000));
    EXPECT_EQ(file.bytes(), camera);

    const ImportCase facts{true, Resize, 6, 4000, 1024};
    const QByteArray stored = photoBytes(file, actionFor(facts));
    EXPECT_FALSE(stored.contains("Exif"));
    const QImage upright = decodeJpeg(stored);
    ASSERT_EQ(upright.size(), QSize(768, 1024));
    EXPECT_EQ(colourName(upright.pixelColor(760, 8)), QStringLiteral("red")); // top-left went top-right
    EXPECT_EQ(colourName(upright.pixelColor(8, 8)), QStringLiteral("blue"));

    EXPECT_EQ(photoBytes(file, Keep), camera);
}

TEST(PictureFile, OtherKindsShowButDoNotDecodeAsJpeg)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("drawing.png"));
    ASSERT_TRUE(quarters(40, 20).save(png));
    const PictureFile file = readPictureFile(png);
    EXPECT_FALSE(file.isJpeg);
    EXPECT_EQ(file.picture.size(), QSize(40, 20));
    EXPECT_EQ(photoBytes(file, Keep), readFile(png));
    try {
        photoBytes(file, {false, 20, std::nullopt});
        ADD_FAILURE() << "a PNG decoded as JPEG";
    } catch (const PhotoError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("JPEG エラー #")));
    }

    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(writeFile(text, "not a picture"));
    const QString missing = dir.filePath(QStringLiteral("gone.jpg"));
    for (const auto &[path, message] : {std::pair{text, QStringLiteral("拡張子 .txt の画像形式は処理できません")},
                                        std::pair{missing, QStringLiteral("ファイル ") + missing + QStringLiteral(" を開けません。")}}) {
        try {
            readPictureFile(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const PhotoError &e) {
            EXPECT_TRUE(e.message().startsWith(message)) << e.message().toStdString();
        }
    }
}

// A camera photo stored at 1,024: decoded once at a quarter of its size and
// averaged down to the width on the way, turned upright; the stored size is
// the one the file's own size gives, as before the reduction.
TEST(PictureFile, ACameraPhotoIsDecodedReducedAndStoredAtTheSameSize)
{
    const QString path = sharedPhotoPath(QStringLiteral("cam-leica-t-II-orient8-4928w.jpg"));
    const PictureFile file = readPictureFile(path, 1024);
    EXPECT_TRUE(file.isJpeg);
    EXPECT_EQ(file.size, QSize(4928, 3264));
    EXPECT_EQ(file.picture.size(), QSize(1024, 678));

    const ImportCase facts{true, Resize, 8, 4928, 1024};
    EXPECT_EQ(decodeJpeg(photoBytes(file, actionFor(facts))).size(), QSize(678, 1024));
    EXPECT_EQ(decodeJpeg(photoBytes(file, {false, 1024, std::nullopt})).size(), QSize(1024, 678));
    // A wider choice than the decoding allows decodes again, larger.
    EXPECT_EQ(decodeJpeg(photoBytes(file, {false, 2000, std::nullopt})).size(), QSize(2000, 1324));
    // The own size: decoded whole.
    EXPECT_EQ(decodeJpeg(photoBytes(file, {false, 0, TurnDirection::Clockwise})).size(), QSize(3264, 4928));
    // Read at full size, the same photo stores the same size.
    EXPECT_EQ(decodeJpeg(photoBytes(readPictureFile(path), actionFor(facts))).size(), QSize(678, 1024));
}

// Only a regular file of a sane size is read, and a picture whose header
// claims a huge size is refused before it is decoded: nothing hangs on a pipe
// or fills memory from a device.
TEST(PictureFile, RefusesWhatIsNoFileTooLongOrTooLarge)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.jpg"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeJpeg(quarters(8, 8)));
        ASSERT_TRUE(file.resize(kMaxPictureFileBytes + 1)); // sparse: no disk taken
    }
    const QString claims = dir.filePath(QStringLiteral("claims.jpg"));
    ASSERT_TRUE(writeFile(claims, declaredsize::jpegDeclaring(20000, 20000)));
    const QString claimsPng = dir.filePath(QStringLiteral("claims.png"));
    ASSERT_TRUE(writeFile(claimsPng, declaredsize::pngDeclaring(20000, 20000)));

    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("ファイル /dev/zero を開けません。\n画像のファイルではありません。")},
        {pipe, QStringLiteral("ファイル %1 を開けません。\n画像のファイルではありません。").arg(pipe)},
        {dir.path(), QStringLiteral("ファイル %1 を開けません。\nIs a directory").arg(dir.path())},
        {huge, QStringLiteral("ファイル %1 は大きすぎます（64 MB まで）。").arg(huge)},
        {claims, QStringLiteral("画像が大きすぎます")},
        {claimsPng, QStringLiteral("画像が大きすぎます")},
    };
    for (const auto &[path, message] : cases) {
        SCOPED_TRACE(path.toStdString());
        try {
            readPictureFile(path, 1024);
            ADD_FAILURE() << "read";
        } catch (const PhotoError &e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}
