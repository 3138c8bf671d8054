/*
 * Turns mouse, wheel and key input into zooming, selecting and editing on the designer's page. A
 * left press chooses between resizing, moving and a rubber band and records it in m_press; mouse
 * moves carry it out once the pointer has travelled far enough, and release ends it. Edits go
 * through the document's undo stack as commands, with a merge key shared by the steps of one
 * gesture. Pointer positions are converted from viewport pixels to millimetres from the document's
 * origin before objects or handles are looked up.
 */
#include "designview.h"

#include "printing/design/designcommands.h"
#include "designscene.h"
#include "printing/design/objectselection.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace printing {

DesignView::DesignView(DesignScene &scene, QWidget *parent) : QGraphicsView(&scene, parent), m_scene(scene)
{
    setObjectName(QStringLiteral("DesignView"));
    setAccessibleName(QStringLiteral("レポートのページ"));
    setFocusPolicy(Qt::StrongFocus);
    // Delivers moves with no button held, which the cursor shape and pointerMoved depend on.
    setMouseTracking(true);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setZoom(1.0);
}

double DesignView::pixelsPerMm() const
{
    // At 96 dpi this is about 3.78, so zoom 1 shows the page at its nominal real size.
    return logicalDpiX() / 25.4;
}

void DesignView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const double scale = zoom * pixelsPerMm();
    // Replaces the transform instead of multiplying it, so repeated calls do not build up.
    setTransform(QTransform::fromScale(scale, scale));
    const bool changed = !qFuzzyCompare(zoom, m_zoom);
    m_zoom = zoom;
    // Guides catch within a few pixels whatever the zoom.
    m_snap.threshold = 6.0 / scale;
    if (changed)
        Q_EMIT zoomChanged(zoom);
}

void DesignView::zoomIn()
{
    setZoom(m_zoom * 1.25);
}

void DesignView::zoomOut()
{
    setZoom(m_zoom / 1.25);
}

void DesignView::zoomToFit()
{
    const QSizeF paper = m_scene.sceneRect().size();
    const QSize room = viewport()->size() - QSize(4, 4);
    // Before layout, or in a tiny window, the room can be empty or negative; dividing by or
    // fitting to that would give a meaningless zoom.
    if (paper.isEmpty() || room.isEmpty())
        return;
    // The tighter direction decides. For a 240 mm wide scene in 907 pixels, 907 / 240 / 3.78 gives
    // a zoom of about 1.
    const double fit = std::min(room.width() / paper.width(), room.height() / paper.height()) / pixelsPerMm();
    setZoom(fit);
    // setZoom anchors on the point under the mouse, which can shift the page, so centring has to
    // come after it.
    centerOn(m_scene.sceneRect().center());
}

void DesignView::fitPage()
{
    zoomToFit();
    // Keeps small paper from being blown up to fill a large window; zoomToFit itself has no such
    // limit.
    if (m_zoom > kMaxFittedZoom) {
        setZoom(kMaxFittedZoom);
        centerOn(m_scene.sceneRect().center());
    }
}

QPointF DesignView::objectPoint(const QPoint &viewportPoint) const
{
    return mapToScene(viewportPoint) - m_scene.document().origin();
}

QPoint DesignView::viewportPoint(const QPointF &objectPoint) const
{
    return mapFromScene(objectPoint + m_scene.document().origin());
}

QPointF DesignView::placementPoint() const
{
    // The top left of what is visible of the objects' area, a little in.
    const DesignDocument &doc = m_scene.document();
    const QRectF area = designArea(doc.settings());
    // Moved into object coordinates so that it can be compared with the design area. If that area
    // is scrolled out of sight, its own corner is used.
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect().translated(-doc.origin());
    QPointF at = visible.intersects(area) ? visible.intersected(area).topLeft() : area.topLeft();
    // Negative coordinates are raised to 0 before the 5 mm inset: a corner at (12.3, -4) gives
    // (17.3, 5) before snapping.
    at = QPointF(std::max(at.x(), 0.0), std::max(at.y(), 0.0)) + QPointF(5, 5);
    return QPointF(snapToGrid(at.x(), 1.0), snapToGrid(at.y(), 1.0));
}

double DesignView::tolerance() const
{
    // Four pixels in millimetres, so hits feel the same at any zoom: about 1.06 mm at zoom 1 and
    // 96 dpi. Handles use 1.5 times this, or six pixels.
    return 4.0 / (m_zoom * pixelsPerMm());
}

void DesignView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    DesignDocument &doc = m_scene.document();
    ObjectSelection &selection = m_scene.selection();
    const QPointF point = objectPoint(event->position().toPoint());
    Press press{event->position().toPoint(), point, std::nullopt, false, false, 0};
    const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);

    const int single = selection.single();
    // Handles are tried before objects, so one lying over another object can still be grabbed.
    // With Shift or Ctrl they are skipped and the press goes to the selection.
    const Handle handle = single >= 0 && !adding ? handleAt(doc.object(single), point, tolerance() * 1.5) : Handle::None;
    if (handle != Handle::None) {
        press.drag = DragOperation::resize(doc, single, handle, point);
    } else if (const int hit = objectAt(doc.definition().objects, point, tolerance()); hit >= 0) {
        if (adding) {
            // No drag is set, so moving the mouse after a toggle changes nothing until release.
            selection.toggle(hit);
        } else {
            // A press on an object that is already selected keeps the whole selection, so a group
            // can be dragged. This has to happen before the move below takes the indices.
            if (!selection.contains(hit))
                selection.set({hit});
            press.drag = DragOperation::move(doc, selection.indices(), point);
        }
    } else {
        if (!adding)
            selection.clear();
        press.rubberBand = true;
    }
    m_press = press;
    event->accept();
}

void DesignView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = objectPoint(event->position().toPoint());
    // Adds the origin back, so listeners get millimetres from the paper's corner, not object
    // coordinates.
    Q_EMIT pointerMoved(point + m_scene.document().origin());
    if (!m_press) {
        updateCursor(point);
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    if (!m_press->dragging) {
        // A click with a slight tremble stays a click: until the threshold is passed no command is
        // pushed and no band is drawn.
        if ((event->position().toPoint() - m_press->viewport).manhattanLength() < QApplication::startDragDistance())
            return;
        m_press->dragging = true;
        // One key per drag, taken when it really starts, lets its many commands merge into one
        // undo step and keeps two drags apart.
        m_press->mergeKey = m_nextMergeKey++;
    }
    if (m_press->rubberBand) {
        m_scene.setRubberBand(QRectF(m_press->point, point));
        return;
    }
    if (!m_press->drag)
        return;
    // A copy, so holding Alt suspends snapping for this move only and leaves the view's settings
    // alone.
    SnapSettings snap = m_snap;
    if (event->modifiers() & Qt::AltModifier)
        snap.toGrid = snap.toGuides = false;
    DragOperation::Step step = m_press->drag->to(point, snap);
    DesignDocument &doc = m_scene.document();
    // push runs the command at once and the stack takes ownership of it; the objects are not
    // changed separately here.
    if (m_press->drag->isResize())
        doc.undoStack().push(new ResizeObjectCommand(doc, m_press->drag->indices().front(), step.objects.front(),
                                                     m_press->mergeKey));
    else
        doc.undoStack().push(new MoveObjectsCommand(doc, m_press->drag->indices(), step.objects, m_press->mergeKey));
    m_scene.setGuides(std::move(step.guides));
    event->accept();
}

void DesignView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_press) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    // Without dragging the scene has no band, and a click on empty paper has already cleared the
    // selection in the press.
    if (m_press->rubberBand && m_press->dragging) {
        const QRectF band = m_scene.rubberBand();
        std::vector<int> inside = objectsInside(m_scene.document().definition().objects, band);
        // The old indices are copied in before set replaces the vector they are read from.
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
            inside.insert(inside.end(), m_scene.selection().indices().begin(), m_scene.selection().indices().end());
        m_scene.selection().set(inside);
    }
    m_scene.setRubberBand(QRectF());
    m_scene.setGuides({});
    m_press.reset();
    updateCursor(objectPoint(event->position().toPoint()));
    event->accept();
}

void DesignView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the double click in place of a second press, so m_press stays empty and the release
    // that follows goes to the base class.
    const int hit = objectAt(m_scene.document().definition().objects, objectPoint(event->position().toPoint()), tolerance());
    if (event->button() == Qt::LeftButton && hit >= 0) {
        m_scene.selection().set({hit});
        Q_EMIT objectActivated(hit);
        event->accept();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void DesignView::updateCursor(const QPointF &point)
{
    const DesignDocument &doc = m_scene.document();
    const int single = m_scene.selection().single();
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Uses the same reach as mousePressEvent, so the cursor announces what a press without
    // modifiers would do.
    const Handle handle = single >= 0 ? handleAt(doc.object(single), point, tolerance() * 1.5) : Handle::None;
    switch (handle) {
    case Handle::TopLeft:
    case Handle::BottomRight: shape = Qt::SizeFDiagCursor; break;
    case Handle::TopRight:
    case Handle::BottomLeft: shape = Qt::SizeBDiagCursor; break;
    case Handle::Top:
    case Handle::Bottom: shape = Qt::SizeVerCursor; break;
    case Handle::Left:
    case Handle::Right: shape = Qt::SizeHorCursor; break;
    case Handle::LineStart:
    case Handle::LineEnd: shape = Qt::CrossCursor; break;
    case Handle::None:
        if (objectAt(doc.definition().objects, point, tolerance()) >= 0)
            shape = Qt::SizeAllCursor;
        break;
    }
    viewport()->setCursor(shape);
}

// Zero means no key was handed out yet, so even a repeat arriving first gets one. Drags draw from
// the same counter, which keeps key steps from merging with them.
int DesignView::keyMergeKey(bool autoRepeat)
{
    // A held arrow key makes one step to undo; each separate press its own.
    if (!autoRepeat || m_keyMergeKey == 0)
        m_keyMergeKey = m_nextMergeKey++;
    return m_keyMergeKey;
}

void DesignView::moveSelectionBy(const QPointF &offset, bool autoRepeat)
{
    DesignDocument &doc = m_scene.document();
    const std::vector<int> &indices = m_scene.selection().indices();
    doc.undoStack().push(MoveObjectsCommand::by(doc, indices, offset, keyMergeKey(autoRepeat)));
}

void DesignView::growSelectionBy(const QSizeF &delta, bool autoRepeat)
{
    DesignDocument &doc = m_scene.document();
    const int single = m_scene.selection().single();
    if (single < 0)
        return;
    doc.undoStack().push(new ResizeObjectCommand(doc, single, grown(doc.object(single), delta), keyMergeKey(autoRepeat)));
}

void DesignView::stepSelection(bool forward)
{
    const int count = m_scene.document().objectCount();
    if (count == 0)
        return;
    const std::vector<int> &current = m_scene.selection().indices();
    int next;
    if (current.empty())
        next = forward ? 0 : count - 1;
    else
        next = ((forward ? current.back() + 1 : current.front() - 1) + count) % count;
    m_scene.selection().set({next});
}

void DesignView::keyPressEvent(QKeyEvent *event)
{
    const bool hasSelection = !m_scene.selection().isEmpty();
    QPointF direction;
    switch (event->key()) {
    case Qt::Key_Left: direction = QPointF(-1, 0); break;
    case Qt::Key_Right: direction = QPointF(1, 0); break;
    case Qt::Key_Up: direction = QPointF(0, -1); break;
    case Qt::Key_Down: direction = QPointF(0, 1); break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Plain Tab leaves the view for the property panel.
        if (event->modifiers() & Qt::ControlModifier) {
            // Shift with Tab may arrive as Backtab or as Tab with the modifier set; both step
            // backwards.
            stepSelection(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_scene.selection().single() >= 0) {
            Q_EMIT objectActivated(m_scene.selection().single());
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (hasSelection) {
            m_scene.selection().clear();
            event->accept();
            return;
        }
        break;
    default: break;
    }
    // With nothing selected, arrow keys fall through to the base class, which scrolls the view.
    if (direction.isNull() || !hasSelection) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // Alt gives fine 0.1 mm steps. With Shift the same direction becomes a size change: Right adds
    // the step to the width, Up takes it from the height.
    const double step = event->modifiers() & Qt::AltModifier ? 0.1 : m_scene.gridStep();
    if (event->modifiers() & Qt::ShiftModifier)
        growSelectionBy(QSizeF(direction.x() * step, direction.y() * step), event->isAutoRepeat());
    else
        moveSelectionBy(direction * step, event->isAutoRepeat());
    event->accept();
}

void DesignView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Each event zooms one step however large its delta. A purely sideways turn zooms nothing
        // but is still accepted, so the page does not scroll while Ctrl is held.
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

} // namespace printing
