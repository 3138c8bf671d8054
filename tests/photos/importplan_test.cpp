#include "importplan.h"
#include "jpegcodec.h"
#include "photoerror.h"
#include "photofixtures.h"
#include "picturefile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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
