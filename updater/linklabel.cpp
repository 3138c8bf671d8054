/*
 * Turns a label's mouse events into signals, after the base class has handled each one.
 */
#include "linklabel.h"

#include <QMouseEvent>

namespace yorimichi {

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent)
{
    // Without tracking, moves are reported only while a button is held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Releasing after dragging off the label is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void LinkLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    Q_EMIT mouseMoved();
}

void LinkLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    Q_EMIT mouseLeft();
}

} // namespace yorimichi
