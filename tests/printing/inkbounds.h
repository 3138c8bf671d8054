#pragma once

#include <QImage>
#include <QRectF>
#include <QtMath>
#include <algorithm>
#include <climits>

// Pages are measured at 254 dpi: ten pixels to the millimetre.
inline constexpr double kPxPerMm = 10.0;

// The bounding box of the ink (any pixel clearly darker than white) in millimetres;
// empty when there is none.
inline QRectF inkBounds(const QImage &image, const QRectF &withinMm = QRectF())
{
    QRect area = image.rect();
    if (!withinMm.isNull()) {
        area = QRect(QPoint(qFloor(withinMm.left() * kPxPerMm), qFloor(withinMm.top() * kPxPerMm)),
                     QPoint(qCeil(withinMm.right() * kPxPerMm) - 1, qCeil(withinMm.bottom() * kPxPerMm) - 1))
                   .intersected(image.rect());
    }
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(line[x]) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return QRectF();
    return QRectF(left / kPxPerMm, top / kPxPerMm, (right - left + 1) / kPxPerMm, (bottom - top + 1) / kPxPerMm);
}
