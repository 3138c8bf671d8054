/*
 * Works out where a dragged box or point lands, snapping each axis on its own: the nearest guide
 * line within the threshold wins, and the grid is used only when no guide caught. snapTargets()
 * gathers the rectangles, linesOf() turns them into lines for one orientation, and nearestLine()
 * picks the smallest shift, which snapMove() and snapPoint() apply while collecting the guide to
 * draw.
 */
#include "snapping.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace printing {

namespace {

// A guide line a target offers along one axis, with the extent of what
// offers it across the other axis (so the drawn guide joins the two).
struct GuideLine {
    double position;
    double from;
    double to;
};

std::vector<GuideLine> linesOf(const SnapTargets &targets, Qt::Orientation orientation)
{
    std::vector<GuideLine> lines;
    const bool vertical = orientation == Qt::Vertical;
    // For vertical lines the position is an x and the extent runs from top to bottom; for
    // horizontal ones the roles swap. Objects offer both edges and the centre, the area its centre
    // only.
    auto add = [&](const QRectF &r, bool edges) {
        const double across0 = vertical ? r.top() : r.left();
        const double across1 = vertical ? r.bottom() : r.right();
        const double low = vertical ? r.left() : r.top();
        const double high = vertical ? r.right() : r.bottom();
        if (edges) {
            lines.push_back({low, across0, across1});
            lines.push_back({high, across0, across1});
        }
        lines.push_back({(low + high) / 2, across0, across1});
    };
    if (!targets.area.isNull())
        add(targets.area, false);
    for (const QRectF &r : targets.objects)
        add(r, true);
    return lines;
}

struct Catch {
    double shift;
    Guide guide;
};

// The nearest guide line within the threshold of any of the positions.
std::optional<Catch> nearestLine(const std::vector<GuideLine> &lines, const std::vector<double> &positions, double across0,
                                 double across1, Qt::Orientation orientation, double threshold)
{
    std::optional<Catch> best;
    for (const GuideLine &line : lines) {
        for (double position : positions) {
            // Signed, so that adding it puts the position on the line: a line at 50 and an edge at
            // 49.4 give +0.6.
            const double shift = line.position - position;
            // The small allowance keeps a distance equal to the threshold from being lost to
            // rounding.
            if (std::abs(shift) > threshold + 1e-9)
                continue;
            // A later candidate must be clearly nearer, so the first one stays on a tie: the
            // area's centre line comes before the objects' lines.
            if (best && std::abs(shift) >= std::abs(best->shift) - 1e-9)
                continue;
            // The guide is stretched over both the target and the dragged box: extents 10 to 20
            // and 30 to 40 give 10 to 40.
            best = Catch{shift, Guide{orientation, line.position, std::min(line.from, across0), std::max(line.to, across1)}};
        }
    }
    return best;
}

} // namespace

double snapToGrid(double value, double step)
{
    // A step of zero or less leaves the value alone and avoids dividing by zero.
    if (step <= 0)
        return value;
    return std::round(value / step) * step;
}

SnapTargets snapTargets(const QRectF &area, const std::vector<ReportObject> &objects, const std::vector<int> &dragged)
{
    SnapTargets targets;
    targets.area = area;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (std::find(dragged.begin(), dragged.end(), int(i)) == dragged.end())
            targets.objects.push_back(objectBounds(objects[i]));
    }
    return targets;
}

SnapResult snapMove(const QRectF &box, const QPointF &offset, const SnapTargets &targets, const SnapSettings &settings)
{
    SnapResult result{offset, {}};
    const QRectF moved = box.translated(offset);

    std::optional<Catch> x, y;
    if (settings.toGuides) {
        x = nearestLine(linesOf(targets, Qt::Vertical), {moved.left(), moved.center().x(), moved.right()}, moved.top(),
                        moved.bottom(), Qt::Vertical, settings.threshold);
        y = nearestLine(linesOf(targets, Qt::Horizontal), {moved.top(), moved.center().y(), moved.bottom()},
                        moved.left(), moved.right(), Qt::Horizontal, settings.threshold);
    }
    if (x) {
        result.offset.rx() += x->shift;
        result.guides.push_back(x->guide);
    } else if (settings.toGrid) {
        // The box's edge goes on the grid, not the offset: a left of 10.3 moved by 2.4 is at 12.7,
        // rounds to 13 with a step of 1, and the offset becomes 2.7.
        result.offset.setX(snapToGrid(moved.left(), settings.gridStep) - box.left());
    }
    if (y) {
        result.offset.ry() += y->shift;
        result.guides.push_back(y->guide);
    } else if (settings.toGrid) {
        result.offset.setY(snapToGrid(moved.top(), settings.gridStep) - box.top());
    }
    return result;
}

PointSnap snapPoint(const QPointF &point, Qt::Orientations axes, const SnapTargets &targets, const SnapSettings &settings)
{
    PointSnap result{point, {}};
    // One coordinate: to the nearest guide line across it, else to the grid.
    auto snapAxis = [&](Qt::Orientation lines, double &value, double across) {
        std::optional<Catch> caught;
        if (settings.toGuides)
            caught = nearestLine(linesOf(targets, lines), {value}, across, across, lines, settings.threshold);
        if (caught) {
            value += caught->shift;
            result.guides.push_back(caught->guide);
        } else if (settings.toGrid) {
            value = snapToGrid(value, settings.gridStep);
        }
    };
    // Movement along x is caught by vertical lines, hence the crossed orientations. The other
    // coordinate is taken from the point as given, before any snapping.
    if (axes & Qt::Horizontal)
        snapAxis(Qt::Vertical, result.point.rx(), point.y());
    if (axes & Qt::Vertical)
        snapAxis(Qt::Horizontal, result.point.ry(), point.x());
    return result;
}

} // namespace printing
