/*
 * Paints each navigator button's picture in code, so no image files are needed. navigatorIcon
 * makes one transparent pixmap for the normal and one for the disabled mode, and draw fills both
 * with the same shapes in different colours.
 */
#include "navigatoricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mainwin {

namespace {

// The shapes in draw use fixed coordinates for a 20 by 20 square centred on (10, 10); changing
// this number alone resizes the canvas but not the drawing.
constexpr int kSize = 20;

// The tip lies at half height, the base runs from y 4 to 16. For example, (true, 7, 9) puts the
// tip at x 7 and the base at x 16.
QPolygonF triangle(bool pointsLeft, qreal left, qreal width)
{
    const qreal tip = pointsLeft ? left : left + width;
    const qreal base = pointsLeft ? left + width : left;
    return QPolygonF({QPointF(tip, 10), QPointF(base, 4), QPointF(base, 16)});
}

void draw(QPainter &p, NavigatorButton button, const QColor &color)
{
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    // Used by the stroked pictures, which switch to this pen themselves; the filled ones keep
    // NoPen so that no outline widens them.
    QPen line(color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (button) {
    case NavigatorButton::First:
        p.drawRect(QRectF(4, 4, 2.5, 12));
        p.drawPolygon(triangle(true, 7, 9));
        break;
    case NavigatorButton::Prior:
        p.drawPolygon(triangle(true, 5, 10));
        break;
    case NavigatorButton::Next:
        p.drawPolygon(triangle(false, 5, 10));
        break;
    case NavigatorButton::Last:
        // Mirror image of First about x 10: the triangle covers 4 to 13 and the bar 13.5 to 16,
        // with the same gap of half a unit.
        p.drawPolygon(triangle(false, 4, 9));
        p.drawRect(QRectF(13.5, 4, 2.5, 12));
        break;
    case NavigatorButton::Insert:
        p.drawRect(QRectF(8.75, 3, 2.5, 14));
        p.drawRect(QRectF(3, 8.75, 14, 2.5));
        break;
    case NavigatorButton::Delete:
        p.drawRect(QRectF(3, 8.75, 14, 2.5));
        break;
    case NavigatorButton::Edit:
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(5, 15), QPointF(14, 6));
        p.drawLine(QPointF(4, 16), QPointF(6, 16));
        break;
    case NavigatorButton::Post:
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(8, 14.5), QPointF(16, 5)}));
        break;
    case NavigatorButton::Cancel:
        p.setPen(line);
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
        break;
    case NavigatorButton::Refresh: {
        p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // arc runs from 60 to 340 degrees and leaves an 80-degree gap on the right; the arrowhead
        // sits over its start, near (13, 4.8).
        p.drawArc(QRectF(4, 4, 12, 12), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(16.5, 5), QPointF(12, 8)}));
        break;
    }
    }
}

} // namespace

QIcon navigatorIcon(NavigatorButton button, const QColor &color)
{
    QIcon icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap picture(kSize, kSize);
        // A new pixmap has undefined contents, so it must be cleared before the shape is painted.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The caller's colour applies to the normal picture; the disabled one has a fixed grey.
        draw(painter, button, mode == QIcon::Normal ? color : QColor(160, 160, 160));
        // Painting must be finished before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(picture, mode);
    }
    return icon;
}

} // namespace mainwin
