#pragma once

#include "printing/design/dragoperation.h"

#include <QGraphicsView>
#include <optional>

namespace printing {

class DesignScene;

// The designer's view of its page: zoom, and the mouse and keys that select,
// move and resize objects. What a drag or key does is worked out by the
// designer's logic; the view turns it into commands.
//
// Mouse: click selects (Shift or Ctrl adds or removes), drag moves the
// selection or a handle of the one selected object, snapping to guides and
// the grid (Alt: no snapping); drag on empty paper selects what the band
// covers. Ctrl+wheel zooms.
// Keys: arrows move the selection by the grid step (Alt: 0.1 mm), Shift with
// arrows resizes, Ctrl+Tab and Ctrl+Shift+Tab step through the objects,
// Enter (or a double click) goes to the selected object's text.
class DesignView : public QGraphicsView {
    Q_OBJECT

public:
    explicit DesignView(DesignScene &scene, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    // 1.0 shows the paper at its real size.
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // The whole paper in the view.
    void zoomToFit();
    // The whole paper, but no larger than kMaxFittedZoom: the view on opening
    // and whenever the paper changes, so a small card is not blown up.
    void fitPage();
    // Snapping while dragging.
    SnapSettings &snapping() { return m_snap; }

    // The point of the visible page that new objects are put at, in object coordinates.
    QPointF placementPoint() const;
    // Object coordinates of a point of the view's viewport.
    QPointF objectPoint(const QPoint &viewportPoint) const;
    // The viewport point of a point in object coordinates (for tests and tools).
    QPoint viewportPoint(const QPointF &objectPoint) const;

    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 8.0;
    static constexpr double kMaxFittedZoom = 1.5;

Q_SIGNALS:
    void zoomChanged(double zoom);
    // The pointer's place on the paper, millimetres from its corner.
    void pointerMoved(const QPointF &paperPoint);
    // A double click on an object, or Enter with one selected: edit its text.
    void objectActivated(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double pixelsPerMm() const;
    double tolerance() const;
    void updateCursor(const QPointF &point);
    void moveSelectionBy(const QPointF &offset, bool autoRepeat);
    void growSelectionBy(const QSizeF &delta, bool autoRepeat);
    void stepSelection(bool forward);
    int keyMergeKey(bool autoRepeat);

    DesignScene &m_scene;
    double m_zoom = 1.0;
    SnapSettings m_snap;

    // A press that may become a drag once the pointer has moved far enough.
    struct Press {
        QPoint viewport;
        QPointF point;
        std::optional<DragOperation> drag; // to start once moved
        bool rubberBand = false;
        bool dragging = false;
        int mergeKey = 0;
    };
    std::optional<Press> m_press;
    int m_nextMergeKey = 1;
    int m_keyMergeKey = 0;
};

} // namespace printing
