#include "photos/areascale.h"
#include "photos/photoerror.h"
#include "photofixtures.h"
#include "photos/quarterturn.h"

#include <gtest/gtest.h>

using namespace photos;

namespace {

// A small picture whose every pixel is different: red is x, green is y.
QImage numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x, y, 7));
    return image;
}

QPoint origin(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p)};
}

} // namespace

TEST(QuarterTurn, EveryPixelMovesToItsPlace)
{
    const int width = 5;
    const int height = 3;
    QImage right = numbered(width, height);
    quarterTurn(right, TurnDirection::Clockwise);
    QImage left = numbered(width, height);
    quarterTurn(left, TurnDirection::CounterClockwise);
    ASSERT_EQ(right.size(), QSize(height, width));
    ASSERT_EQ(left.size(), QSize(height, width));
    EXPECT_EQ(right.format(), QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(origin(right, height - 1 - y, x), QPoint(x, y));
            EXPECT_EQ(origin(left, y, width - 1 - x), QPoint(x, y));
        }
    }
    // The three bytes of a pixel are copied as they are.
    EXPECT_EQ(qBlue(right.pixel(0, 0)), 7);
}

TEST(QuarterTurn, CornersOfALargePictureAndThinOnes)
{
    QImage photo(4000, 3000, QImage::Format_RGB888);
    photo.fill(Qt::black);
    photo.setPixelColor(0, 0, Qt::white);
    QImage right = photo;
    quarterTurn(right, TurnDirection::Clockwise);
    EXPECT_EQ(right.size(), QSize(3000, 4000));
    EXPECT_EQ(right.pixelColor(2999, 0), QColor(Qt::white));
    QImage left = photo;
    quarterTurn(left, TurnDirection::CounterClockwise);
    EXPECT_EQ(left.pixelColor(0, 3999), QColor(Qt::white));
    EXPECT_EQ(photo.pixelColor(0, 0), QColor(Qt::white)); // the copy given in is not touched

    QImage thin = numbered(1, 9);
    quarterTurn(thin, TurnDirection::Clockwise);
    EXPECT_EQ(thin.size(), QSize(9, 1));
    EXPECT_EQ(origin(thin, 8, 0), QPoint(0, 0));

    QImage back = numbered(6, 4);
    quarterTurn(back, TurnDirection::Clockwise);
    quarterTurn(back, TurnDirection::CounterClockwise);
    EXPECT_EQ(back, numbered(6, 4).convertToFormat(QImage::Format_RGB888));
}

TEST(AreaScale, EveryNewPixelIsTheMeanOfWhatItCovers)
{
    EXPECT_EQ(heightAtWidth({4000, 3000}, 1024), 768);
    EXPECT_EQ(heightAtWidth({4928, 3264}, 1024), 678);
    EXPECT_EQ(heightAtWidth({3, 7}, 2), 4);
    EXPECT_EQ(heightAtWidth({1000, 1}, 10), 1);

    // Halved: each new pixel is the mean of a 2 × 2 block.
    const QImage shrunk = scaleToWidth(numbered(10, 4), 5);
    ASSERT_EQ(shrunk.size(), QSize(5, 2));
    EXPECT_EQ(shrunk.format(), QImage::Format_RGB888);
    for (int x = 0; x < 5; ++x) {
        // (2x + 2x + 1) ÷ 2 rounds up to 2x + 1; rows 0 and 1 give 1, rows 2 and 3 give 3.
        EXPECT_EQ(origin(shrunk, x, 0), QPoint(2 * x + 1, 1));
        EXPECT_EQ(origin(shrunk, x, 1), QPoint(2 * x + 1, 3));
        EXPECT_EQ(qBlue(shrunk.pixel(x, 0)), 7);
    }
    // Five to two: each new pixel covers two old ones and half of the middle one,
    // (0 + 1 + 2 ÷ 2) ÷ 2.5 = 0.8 and (2 ÷ 2 + 3 + 4) ÷ 2.5 = 3.2.
    const QImage fifths = scaleToSize(numbered(5, 1), QSize(2, 1));
    EXPECT_EQ(origin(fifths, 0, 0).x(), 1);
    EXPECT_EQ(origin(fifths, 1, 0).x(), 3);
    // Doubled: pixels are repeated, never blended.
    const QImage grown = scaleToWidth(numbered(3, 1), 6);
    ASSERT_EQ(grown.size(), QSize(6, 2));
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(origin(grown, x, 1), QPoint(x / 2, 0));

    EXPECT_EQ(scaleToWidth(photofixtures::quarters(4000, 3000), 1024).size(), QSize(1024, 768));
}

// Stripes one pixel wide, scaled by an odd factor, become an even grey: taking
// the nearest pixel would keep black or white columns in a coarse pattern.
TEST(AreaScale, FineStripesBecomeGreyInsteadOfAPattern)
{
    struct Case {
        QSize from;
        QSize to;
        bool columns; // stripes run down (alternating columns), else across
    };
    const Case cases[] = {
        {{999, 60}, {333, 20}, true},
        {{1000, 30}, {301, 9}, true},
        {{40, 1001}, {13, 330}, false},
        {{4928, 64}, {1024, 13}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " to " << c.to.width());
        QImage stripes(c.from, QImage::Format_RGB888);
        for (int y = 0; y < c.from.height(); ++y)
            for (int x = 0; x < c.from.width(); ++x)
                stripes.setPixelColor(x, y, ((c.columns ? x : y) % 2) ? Qt::white : Qt::black);
        const QImage scaled = scaleToSize(stripes, c.to);
        ASSERT_EQ(scaled.size(), c.to);
        int darkest = 255;
        int lightest = 0;
        for (int y = 0; y < c.to.height(); ++y) {
            for (int x = 0; x < c.to.width(); ++x) {
                const QColor p = scaled.pixelColor(x, y);
                darkest = std::min(darkest, p.red());
                lightest = std::max(lightest, p.red());
                EXPECT_EQ(p.red(), p.green());
            }
        }
        // Each new pixel covers three or more old columns: within a sixth of mid-grey.
        EXPECT_GE(darkest, 127 - 43);
        EXPECT_LE(lightest, 128 + 43);
    }
}
