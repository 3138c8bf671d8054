#pragma once

#include <QImage>

namespace photos {

// The two quarter turns; the numbers are the ones the turn has always taken.
enum class TurnDirection { Clockwise = 0, CounterClockwise = 2 };

// Turns the picture a quarter turn in place, pixel by pixel: it becomes 24-bit
// RGB, width and height swap, and every pixel's three bytes are copied as they
// are. Throws PhotoError when there is no memory for the turned picture.
void quarterTurn(QImage &picture, TurnDirection direction);

} // namespace photos
