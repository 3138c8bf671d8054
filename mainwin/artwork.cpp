/*
 * Draws the window icon and the "Version" picture with QPainter at run time, on transparent
 * pixmaps of the size asked for. The icon holds five separately drawn sizes of one leaf.
 */
#include "artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace mainwin {

namespace {

QPixmap leaf(int size)
{
    // The shape is laid out on a 64 by 64 grid and scaled: at size 16 the factor is 0.25, so the
    // 2.5 outline becomes 0.625 pixels.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    QPainterPath blade;
    blade.moveTo(32, 4);
    blade.cubicTo(54, 14, 58, 40, 32, 58);
    blade.cubicTo(6, 40, 10, 14, 32, 4);
    painter.setPen(QPen(QColor(0x2e, 0x6b, 0x2a), 2.5));
    painter.setBrush(QColor(0x6a, 0xb0, 0x4c));
    painter.drawPath(blade);
    painter.setPen(QPen(QColor(0x2e, 0x6b, 0x2a), 2));
    painter.drawLine(QPointF(32, 8), QPointF(32, 62));
    // Each vein pair rises 6 units from the midrib: the first from (32, 22) to (20, 16) and (44,
    // 16).
    for (int i = 0; i < 4; ++i) {
        const double y = 16 + i * 9;
        painter.drawLine(QPointF(32, y + 6), QPointF(20 + i, y));
        painter.drawLine(QPointF(32, y + 6), QPointF(44 - i, y));
    }
    return pixmap;
}

} // namespace

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addPixmap(leaf(size));
    return icon;
}

QPixmap versionPicture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(height * 11 / 20);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1f, 0x3a, 0x6e));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Version"));
    return pixmap;
}

} // namespace mainwin
