#pragma once

#include <QImage>

namespace photos {

// The height a picture gets at the given width: height × width ÷ its width,
// truncated, and at least one row.
int heightAtWidth(QSize picture, int width);

// Scales a picture to the given width, keeping its proportions, by taking the
// nearest pixel: rows and columns are dropped or repeated, never averaged.
// The result is 24-bit RGB. Throws PhotoError when there is no memory for it.
QImage scaleToWidth(const QImage &picture, int width);

} // namespace photos
