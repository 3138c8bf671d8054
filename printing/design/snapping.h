#pragma once

#include "printing/reportmodel.h"

#include <Qt>
#include <vector>

// Snapping while dragging: to alignment guides (the centre of the paper or
// label, the edges and centres of other objects) when one is near, else to
// the millimetre grid. Object coordinates throughout; the grid runs from
// the objects' origin.
namespace printing {

struct SnapSettings {
    bool toGrid = true;
    double gridStep = 1.0;
    bool toGuides = true;
    // How near a guide must be to catch, in millimetres (the view sets it
    // from a few pixels at its zoom).
    double threshold = 1.0;
};

// A guide line met while snapping: vertical at x = position, or horizontal
// at y = position, drawn from one coordinate to the other.
struct Guide {
    Qt::Orientation orientation = Qt::Vertical;
    double position = 0;
    double from = 0;
    double to = 0;
    bool operator==(const Guide &) const = default;
};

struct SnapTargets {
    // The paper or the label: its centre lines are guides.
    QRectF area;
    // The other objects: their edges and centre lines are guides.
    std::vector<QRectF> objects;
};

// The targets for dragging some objects: every object not being dragged.
SnapTargets snapTargets(const QRectF &area, const std::vector<ReportObject> &objects, const std::vector<int> &dragged);

struct SnapResult {
    QPointF offset;
    std::vector<Guide> guides;
};

// Snaps a move of a box by an offset: its left, centre or right to a
// vertical guide (likewise top, centre, bottom), else its corner to the grid.
SnapResult snapMove(const QRectF &box, const QPointF &offset, const SnapTargets &targets, const SnapSettings &settings);

// Snaps a dragged point (a handle) on the given axes, to a guide or the grid.
struct PointSnap {
    QPointF point;
    std::vector<Guide> guides;
};
PointSnap snapPoint(const QPointF &point, Qt::Orientations axes, const SnapTargets &targets, const SnapSettings &settings);

// Rounds to the nearest multiple of the step.
double snapToGrid(double value, double step);

} // namespace printing
