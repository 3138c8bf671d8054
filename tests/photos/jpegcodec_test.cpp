#include "photos/areascale.h"
#include "tests/support/declaredsize.h"
#include "photos/jpegcodec.h"
#include "photos/photoerror.h"
#include "photofixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

using namespace photos;
using namespace photofixtures;

namespace {

// The segments of a JPEG up to the start of the scan: marker code and payload.
QList<std::pair<uchar, QByteArray>> segmentsOf(const QByteArray &jpeg)
{
    QList<std::pair<uchar, QByteArray>> segments;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar code = uchar(jpeg[at + 1]);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        segments.append({code, jpeg.mid(at + 4, length - 2)});
        if (code == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

// The example tables of the JPEG standard (Annex K), in natural order, which
// libjpeg scales for its quality setting.
constexpr int kLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int kChrominance[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Where the n-th value of a table in a DQT segment stands in natural order.
constexpr int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A DQT payload of one 8-bit table: quality 90 scales by 20 %, rounded, kept within 1 to 255.
QByteArray quality90Table(int id, const int (&base)[64])
{
    QByteArray table(1, char(id));
    for (int i = 0; i < 64; ++i)
        table.append(char(std::clamp((base[kZigzag[i]] * 20 + 50) / 100, 1, 255)));
    return table;
}

QString codecError(const QByteArray &data)
{
    try {
        decodeJpeg(data);
    } catch (const PhotoError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(JpegCodec, NewJpegIsBaselineJfifAtQuality90WithoutExif)
{
    const QByteArray jpeg = encodeJpeg(quarters(64, 48));
    ASSERT_TRUE(startsAsJpeg(jpeg));
    ASSERT_TRUE(jpeg.endsWith("\xFF\xD9"));
    const auto segments = segmentsOf(jpeg);
    QList<uchar> codes;
    QByteArray tables;
    for (const auto &[code, payload] : segments) {
        codes << code;
        if (code == 0xDB)
            tables += payload;
        if (code == 0xC0) {
            EXPECT_EQ(payload.mid(1, 4), QByteArray("\x00\x30\x00\x40", 4)); // 48 rows of 64
        }
    }
    ASSERT_FALSE(segments.isEmpty());
    EXPECT_EQ(segments.first().first, 0xE0);
    EXPECT_TRUE(segments.first().second.startsWith(QByteArray("JFIF\0", 5)));
    EXPECT_FALSE(codes.contains(0xE1));
    EXPECT_TRUE(codes.contains(0xC0));
    EXPECT_FALSE(codes.contains(0xC2)); // not progressive
    EXPECT_EQ(tables, quality90Table(0, kLuminance) + quality90Table(1, kChrominance));
}

TEST(JpegCodec, RoundTripKeepsSizeAndColours)
{
    const QImage decoded = decodeJpeg(encodeJpeg(quarters(64, 48)));
    ASSERT_EQ(decoded.size(), QSize(64, 48));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB888);
    EXPECT_EQ(colourName(decoded.pixelColor(5, 5)), QStringLiteral("red"));
    EXPECT_EQ(colourName(decoded.pixelColor(60, 5)), QStringLiteral("green"));
    EXPECT_EQ(colourName(decoded.pixelColor(5, 44)), QStringLiteral("blue"));
    EXPECT_EQ(colourName(decoded.pixelColor(60, 44)), QStringLiteral("yellow"));

    // Transparent parts go on white; a grey picture comes back as RGB.
    QImage clear(16, 16, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_GT(decodeJpeg(encodeJpeg(clear)).pixelColor(8, 8).lightness(), 250);
    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(QColor(90, 90, 90));
    QByteArray greyJpeg;
    QBuffer buffer(&greyJpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(grey));
    const QImage greyDecoded = decodeJpeg(greyJpeg);
    EXPECT_EQ(greyDecoded.format(), QImage::Format_RGB888);
    EXPECT_NEAR(greyDecoded.pixelColor(8, 8).green(), 90, 2);
}

// A warning, such as stray bytes before a marker or a scan cut short, is no
// error; only a fatal one is, with libjpeg's message number.
TEST(JpegCodec, WarningsDecodeFatalErrorsThrow)
{
    const QImage stray = decodeJpeg(sharedPhoto(QStringLiteral("bad-marker-app1-length-issue308.jpg")));
    EXPECT_EQ(stray.size(), QSize(2048, 1536));
    const QByteArray whole = sharedPhoto(QStringLiteral("orient-1.jpg"));
    EXPECT_EQ(decodeJpeg(whole.left(whole.size() / 2)).size(), QSize(1800, 1200));

    const QRegularExpression jpegError(QStringLiteral("^JPEG エラー #\\d+$"));
    EXPECT_TRUE(jpegError.match(codecError(whole.left(300))).hasMatch()) << codecError(whole.left(300)).toStdString();
    EXPECT_TRUE(jpegError.match(codecError(QByteArray("\x89PNG\r\n\x1A\n", 8))).hasMatch());
    EXPECT_TRUE(jpegError.match(codecError(QByteArray())).hasMatch());
    EXPECT_TRUE(jpegError.match(codecError(QByteArray("\xFF\xD8\xFF\xD9", 4))).hasMatch());

    QString empty;
    try {
        encodeJpeg(QImage());
    } catch (const PhotoError &e) {
        empty = e.message();
    }
    EXPECT_TRUE(jpegError.match(empty).hasMatch());
}

// The check an import makes before storing a file as it came refuses what
// decoding refuses, even a fault that only shows after the picture's scan.
TEST(JpegCodec, VerifyingRefusesExactlyWhatDecodingRefuses)
{
    const QByteArray whole = sharedPhoto(QStringLiteral("orient-1.jpg"));
    QImage picture(96, 64, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    const QByteArray small = encodeJpeg(picture);
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(picture));
    }
    ASSERT_TRUE(small.endsWith("\xFF\xD9"));
    const QByteArray sofAgain = small.chopped(2) + segment(0xC0, QByteArray(15, '\1')) + "\xFF\xD9";
    const struct {
        const char *what;
        QByteArray data;
        bool decodes;
    } cases[] = {
        {"a camera photo", whole, true},
        {"half a camera photo (grey below)", whole.left(whole.size() / 2), true},
        {"a stray marker length", sharedPhoto(QStringLiteral("bad-marker-app1-length-issue308.jpg")), true},
        {"progressive scans", progressive, true},
        {"cut in its header", whole.left(300), false},
        {"a PNG", QByteArray("\x89PNG\r\n\x1A\n", 8), false},
        {"nothing", QByteArray(), false},
        {"no frame", QByteArray("\xFF\xD8\xFF\xD9", 4), false},
        {"a second frame after the scan", sofAgain, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(codecError(c.data).isEmpty(), c.decodes);
        bool verified = true;
        try {
            verifyJpeg(c.data);
        } catch (const PhotoError &) {
            verified = false;
        }
        EXPECT_EQ(verified, c.decodes);
    }
}

// Decoded for a width, a camera photo comes out of the DCT at the smallest
// reduction still that wide, and says its own size.
TEST(JpegCodec, DecodesAtTheSmallestReductionStillWideEnough)
{
    const QByteArray camera = sharedPhoto(QStringLiteral("cam-leica-t-II-orient8-4928w.jpg"));
    struct Case {
        int width;
        QSize decoded;
    };
    const Case cases[] = {
        {0, {4928, 3264}},    {5000, {4928, 3264}}, {4928, {4928, 3264}}, {2465, {4928, 3264}},
        {2464, {2464, 1632}}, {1233, {2464, 1632}}, {1232, {1232, 816}},  {1024, {1232, 816}},
        {617, {1232, 816}},   {616, {616, 408}},    {1, {616, 408}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        const DecodedJpeg decoded = decodeJpegForWidth(camera, c.width);
        EXPECT_EQ(decoded.picture.size(), c.decoded);
        EXPECT_EQ(decoded.fullSize, QSize(4928, 3264));
        EXPECT_EQ(decoded.picture.format(), QImage::Format_RGB888);
    }
    // The reduced picture is the same picture: its colours match the full one's.
    const QImage full = decodeJpeg(camera);
    const QImage quarter = decodeJpegForWidth(camera, 1024).picture;
    const QColor a = full.scaled(77, 51, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(38, 25);
    const QColor b = quarter.scaled(77, 51, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(38, 25);
    EXPECT_NEAR(a.red(), b.red(), 8);
    EXPECT_NEAR(a.green(), b.green(), 8);
    EXPECT_NEAR(a.blue(), b.blue(), 8);
}

// Averaged down while decoding, row by row, the picture is the one the
// whole reduced picture averaged down gives, pixel for pixel.
TEST(JpegCodec, DecodesAndAveragesDownInOnePass)
{
    const QByteArray camera = sharedPhoto(QStringLiteral("cam-leica-t-II-orient8-4928w.jpg"));
    for (int width : {1024, 1232, 2000, 700, 333}) {
        SCOPED_TRACE(width);
        const DecodedJpeg streamed = decodeJpegAtWidth(camera, width);
        const QSize stored(width, heightAtWidth({4928, 3264}, width));
        EXPECT_EQ(streamed.fullSize, QSize(4928, 3264));
        ASSERT_EQ(streamed.picture.size(), stored);
        EXPECT_EQ(streamed.picture, scaleToSize(decodeJpegForWidth(camera, width).picture, stored));
    }
    // No wider than the width: its own size, as decoded whole.
    const QByteArray small = sharedPhoto(QStringLiteral("cam-hp-photosmart735-MM.jpg"));
    EXPECT_EQ(decodeJpegAtWidth(small, 5000).picture, decodeJpeg(small));
}

// A header that claims more pixels than the limit is refused before anything
// is allocated for it, at every width; one within it decodes.
TEST(JpegCodec, AHeaderClaimingAHugeSizeIsRefused)
{
    for (const QSize claimed : {QSize(20000, 20000), QSize(65500, 1600), QSize(10001, 10000)}) {
        for (int width : {0, 1024}) {
            SCOPED_TRACE(testing::Message() << claimed.width() << "x" << claimed.height() << " at " << width);
            try {
                decodeJpegAtWidth(declaredsize::jpegDeclaring(claimed.width(), claimed.height()), width);
                ADD_FAILURE() << "decoded";
            } catch (const PictureTooLarge &e) {
                EXPECT_EQ(e.message(), QStringLiteral("画像が大きすぎます"));
            }
        }
    }
    // Exactly the limit passes the check; its scan is a small picture's, so
    // libjpeg fills the rest with grey rather than fail.
    EXPECT_EQ(decodeJpegForWidth(declaredsize::jpegDeclaring(10000, 10000), 1024).fullSize, QSize(10000, 10000));
}
