#pragma once

#include "fakesources.h"
#include "fontcache.h"
#include "preparation.h"
#include "reportrenderer.h"
#include "tablelayout.h"
#include "templateformat.h"
#include "templateinstall.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <gtest/gtest.h>

// Pages are measured at 254 dpi: ten pixels to the millimetre.
inline constexpr double kPxPerMm = 10.0;

inline printing::ReportDefinition shipped(const QString &name)
{
    const printing::TemplateReadResult read = printing::parseTemplate(printing::shippedTemplate(name), name);
    EXPECT_TRUE(read.definition) << read.error.message.toStdString();
    return read.definition.value_or(printing::ReportDefinition{});
}

inline QImage blankPage(const QSizeF &mm)
{
    QImage image(qRound(mm.width() * kPxPerMm), qRound(mm.height() * kPxPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

inline QImage renderObjects(printing::FontCache &fonts, const QSizeF &pageMm, const std::vector<printing::ReportObject> &objects)
{
    QImage image = blankPage(pageMm);
    QPainter painter(&image);
    printing::ReportRenderer(fonts).render(painter, printing::PreparedPage{objects}, kPxPerMm);
    return image;
}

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
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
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

// Whether the ink lies inside the box, a pixel of smoothing allowed.
inline bool inside(const QRectF &ink, const QRectF &box)
{
    return box.adjusted(-0.1, -0.1, 0.1, 0.1).contains(ink);
}

inline std::ostream &operator<<(std::ostream &out, const QRectF &r)
{
    return out << "(" << r.x() << ", " << r.y() << " " << r.width() << " x " << r.height() << ")";
}
