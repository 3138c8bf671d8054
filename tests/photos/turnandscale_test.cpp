#include "nearestscale.h"
#include "photoerror.h"
#include "photofixtures.h"
#include "quarterturn.h"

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

TEST(NearestScale, DropsAndRepeatsPixelsNeverAverages)
{
    EXPECT_EQ(heightAtWidth({4000, 3000}, 1024), 768);
    EXPECT_EQ(heightAtWidth({4928, 3264}, 1024), 678);
    EXPECT_EQ(heightAtWidth({3, 7}, 2), 4);
    EXPECT_EQ(heightAtWidth({1000, 1}, 10), 1);

    const QImage shrunk = scaleToWidth(numbered(10, 4), 5);
    ASSERT_EQ(shrunk.size(), QSize(5, 2));
    EXPECT_EQ(shrunk.format(), QImage::Format_RGB888);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(origin(shrunk, x, 0), QPoint(2 * x, 0));
        EXPECT_EQ(origin(shrunk, x, 1), QPoint(2 * x, 2));
    }
    const QImage grown = scaleToWidth(numbered(3, 1), 6);
    ASSERT_EQ(grown.size(), QSize(6, 2));
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(origin(grown, x, 1), QPoint(x / 2, 0));

    EXPECT_EQ(scaleToWidth(photofixtures::quarters(4000, 3000), 1024).size(), QSize(1024, 768));
}
