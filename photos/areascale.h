#pragma once

#include <QImage>

namespace photos {

// The height a picture gets at the given width: height × width ÷ its width,
// truncated, and at least one row.
int heightAtWidth(QSize picture, int width);

// Scales a picture to a size by area averaging: every new pixel is the mean
// of the part of the picture it covers, each old pixel weighed by how much of
// it lies inside. Fine patterns become their mean colour instead of a coarse
// pattern of their own, as taking the nearest pixel would make them; a whole
// enlargement repeats pixels. The result is 24-bit RGB. Throws PhotoError
// when there is no memory for it.
QImage scaleToSize(const QImage &picture, QSize size);
// Keeping its proportions: the size is heightAtWidth's.
QImage scaleToWidth(const QImage &picture, int width);

} // namespace photos
