/*
 * Finds the object or handle at a point, gathers the objects in an area, and works out the shape
 * an object takes when it is resized. Nothing is kept between calls: objects come in by const
 * reference and a changed copy goes back. asSegment divides the kinds in two, a Line going by its
 * end points and the others by objectBounds. handleAt yields a handle that resized accepts;
 * resized moves the held edges in resizedRect and passes the result to withBounds, where FitTo
 * applies it by kind.
 */
#include "objectgeometry.h"

#include "printing/overloaded.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace printing {

namespace {

// Projects p onto the line through a and b and clamps the position t to the segment, so a point
// past an end is measured to that end. From (0,0) to (10,0), the point (13,4) gives t = 1.3,
// clamped to 1, and a distance of 5.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // Ends that coincide would divide by zero below; they count as a single point.
    if (length2 <= 0)
        return QLineF(p, a).length();
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
    return QLineF(p, a + t * ab).length();
}

// Near means within a band around the edges: inside the rectangle grown by the tolerance but
// outside the one shrunk by it. For a 50 mm square at 0 and a tolerance of 1, (0.5, 25) is near
// and (25, 25) is not.
bool nearRectOutline(const QRectF &r, const QPointF &p, double tolerance)
{
    return r.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(p)
           && !r.adjusted(tolerance, tolerance, -tolerance, -tolerance).contains(p);
}

// handleAt lets a later handle win a tie, so this order also decides between handles that
// coincide.
const Handle kBoxHandles[] = {Handle::TopLeft,     Handle::Top,    Handle::TopRight,   Handle::Right,
                              Handle::BottomRight, Handle::Bottom, Handle::BottomLeft, Handle::Left};

} // namespace

// The pointer leads into the object passed in, so it must not outlive that object. The box kinds
// are listed by name, so a new kind does not compile until it is placed on one side.
const Line *asSegment(const ReportObject &object)
{
    return std::visit(
        overloaded{
            [](const Line &line) { return &line; },
            [](const OneOf<TextBox, PostalCodeBoxes, Picture, Rectangle, NameBlock> auto &) -> const Line * {
                return nullptr;
            },
        },
        object);
}

std::vector<Handle> handlesOf(const ReportObject &object)
{
    if (asSegment(object))
        return {Handle::LineStart, Handle::LineEnd};
    return std::vector<Handle>(std::begin(kBoxHandles), std::end(kBoxHandles));
}

// A handle that does not suit the kind still yields a point: the start of a line, the centre of a
// box.
QPointF handlePosition(const ReportObject &object, Handle handle)
{
    if (const Line *line = asSegment(object))
        return handle == Handle::LineEnd ? line->to : line->from;
    const QRectF r = objectBounds(object);
    switch (handle) {
    case Handle::TopLeft: return r.topLeft();
    case Handle::Top: return QPointF(r.center().x(), r.top());
    case Handle::TopRight: return r.topRight();
    case Handle::Right: return QPointF(r.right(), r.center().y());
    case Handle::BottomRight: return r.bottomRight();
    case Handle::Bottom: return QPointF(r.center().x(), r.bottom());
    case Handle::BottomLeft: return r.bottomLeft();
    case Handle::Left: return QPointF(r.left(), r.center().y());
    default: return r.center();
    }
}

// The best distance starts at the tolerance and shrinks with each closer handle. Where a box has
// no height, TopLeft, BottomLeft and Left coincide, and Left, the last in order, is taken.
Handle handleAt(const ReportObject &object, const QPointF &point, double tolerance)
{
    Handle best = Handle::None;
    double bestDistance = tolerance;
    for (Handle handle : handlesOf(object)) {
        const double d = QLineF(point, handlePosition(object, handle)).length();
        if (d <= bestDistance) {
            best = handle;
            bestDistance = d;
        }
    }
    return best;
}

bool hits(const ReportObject &object, const QPointF &point, double tolerance)
{
    const auto insideBounds = [&] {
        return objectBounds(object).adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(point);
    };
    return std::visit(
        overloaded{
            [&](const Line &line) {
                // The tolerance counts from the edge of the stroke: a 2 mm line with a tolerance
                // of 1 is hit up to 2 mm from its axis.
                return distanceToSegment(point, line.from, line.to) <= tolerance + line.width / 2;
            },
            [&](const Rectangle &rect) {
                // A fully transparent fill alone makes a frame; a half-transparent one is hit all
                // over.
                if (rect.fill.alpha() == 0)
                    return nearRectOutline(rect.rect, point, tolerance + rect.lineWidth / 2);
                return insideBounds();
            },
            [&](const OneOf<TextBox, PostalCodeBoxes, Picture, NameBlock> auto &) { return insideBounds(); },
        },
        object);
}

// Both passes run from the end of the list, since later objects lie on top. An object lower down
// that is hit exactly therefore beats a higher one that is merely near.
int objectAt(const std::vector<ReportObject> &objects, const QPointF &point, double tolerance)
{
    // Exactly inside wins over merely near, so a small box beside a larger
    // one's edge can still be picked.
    for (int i = int(objects.size()); i-- > 0;) {
        if (hits(objects[size_t(i)], point, 0))
            return i;
    }
    for (int i = int(objects.size()); i-- > 0;) {
        if (hits(objects[size_t(i)], point, tolerance))
            return i;
    }
    return -1;
}

std::vector<int> objectsInside(const std::vector<ReportObject> &objects, const QRectF &area)
{
    std::vector<int> inside;
    // A rubber band pulled up or to the left has a negative size until it is normalized.
    const QRectF a = area.normalized();
    for (size_t i = 0; i < objects.size(); ++i) {
        const QRectF b = objectBounds(objects[i]);
        // Two corners are tested because QRectF::contains refuses a whole rectangle without width
        // or height, which flat bounds would be.
        if (a.contains(b.topLeft()) && a.contains(b.bottomRight()))
            inside.push_back(int(i));
    }
    return inside;
}

QRectF boundsOf(const std::vector<ReportObject> &objects, const std::vector<int> &indices)
{
    QRectF bounds;
    for (int index : indices) {
        const QRectF b = objectBounds(objects.at(size_t(index)));
        // A null rectangle stands for "nothing yet", so the first bounds replace it instead of
        // being united with the origin. An empty index list returns it as it is.
        bounds = bounds.isNull() ? b : bounds.united(b);
    }
    return bounds;
}

namespace {

// Applies new bounds to one kind of object. Each operator takes its object by value, so the
// original stays as it was.
struct FitTo {
    QRectF to;

    ReportObject operator()(TextBox o) const
    {
        o.rect = to;
        return o;
    }
    ReportObject operator()(Picture o) const
    {
        o.rect = to;
        return o;
    }
    ReportObject operator()(Rectangle o) const
    {
        o.rect = to;
        return o;
    }
    ReportObject operator()(NameBlock o) const
    {
        o.rect = to;
        return o;
    }
    ReportObject operator()(PostalCodeBoxes o) const
    {
        // The old bounds must be read before the loop moves the lefts they come from. A row
        // spanning 10 to 25 fitted to 0 to 30 has sx = 2: a left at 20 becomes 0 + (20 - 10) * 2 =
        // 20, and a 5 mm box becomes 10 mm wide.
        const QRectF from = o.boundingRect();
        const double sx = from.width() > 0 ? to.width() / from.width() : 1.0;
        for (double &left : o.boxLefts)
            left = to.left() + (left - from.left()) * sx;
        o.boxSize = QSizeF(o.boxSize.width() * sx, to.height());
        o.top = to.top();
        return o;
    }
    // Each end keeps its fraction of the bounds, which preserves the slant: (10,0)-(0,10) fitted
    // to a 20 mm square at 0 becomes (20,0)-(0,20). An extent of zero maps to fraction 0, so a
    // horizontal line stays horizontal at the new top.
    ReportObject operator()(Line o) const
    {
        const QRectF from = QRectF(o.from, o.to).normalized();
        auto map = [&](const QPointF &p) {
            const double fx = from.width() > 0 ? (p.x() - from.left()) / from.width() : 0.0;
            const double fy = from.height() > 0 ? (p.y() - from.top()) / from.height() : 0.0;
            return QPointF(to.left() + fx * to.width(), to.top() + fy * to.height());
        };
        o.from = map(o.from);
        o.to = map(o.to);
        return o;
    }
};

} // namespace

ReportObject withBounds(const ReportObject &object, const QRectF &bounds)
{
    return std::visit(FitTo{bounds}, object);
}

// The edge opposite the held one stays put and limits the move: with a box from x = 10 to 30 and a
// minimum of 1, dragging Right to x = 5 stops at 11. None and the line handles move nothing.
QRectF resizedRect(const QRectF &start, Handle handle, const QPointF &point, double minimum)
{
    double left = start.left(), top = start.top(), right = start.right(), bottom = start.bottom();
    const bool movesLeft = handle == Handle::TopLeft || handle == Handle::Left || handle == Handle::BottomLeft;
    const bool movesRight = handle == Handle::TopRight || handle == Handle::Right || handle == Handle::BottomRight;
    const bool movesTop = handle == Handle::TopLeft || handle == Handle::Top || handle == Handle::TopRight;
    const bool movesBottom = handle == Handle::BottomLeft || handle == Handle::Bottom || handle == Handle::BottomRight;
    if (movesLeft)
        left = std::min(point.x(), right - minimum);
    if (movesRight)
        right = std::max(point.x(), left + minimum);
    if (movesTop)
        top = std::min(point.y(), bottom - minimum);
    if (movesBottom)
        bottom = std::max(point.y(), top + minimum);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// A line's ends go wherever the point is, with no minimum length; a box handle leaves a line
// unchanged.
ReportObject resized(const ReportObject &start, Handle handle, const QPointF &point)
{
    if (const Line *line = asSegment(start)) {
        Line l = *line;
        if (handle == Handle::LineStart)
            l.from = point;
        else if (handle == Handle::LineEnd)
            l.to = point;
        return l;
    }
    return withBounds(start, resizedRect(objectBounds(start), handle, point));
}

Qt::Orientations axesOf(Handle handle)
{
    switch (handle) {
    case Handle::Top:
    case Handle::Bottom: return Qt::Vertical;
    case Handle::Left:
    case Handle::Right: return Qt::Horizontal;
    case Handle::None: return {};
    default: return Qt::Horizontal | Qt::Vertical;
    }
}

// The top left corner of a box stays fixed and each side stops at the minimum: a width of 3 with a
// delta of -5 becomes 1, not -2.
ReportObject grown(const ReportObject &object, const QSizeF &delta)
{
    if (const Line *line = asSegment(object)) {
        Line l = *line;
        l.to += QPointF(delta.width(), delta.height());
        return l;
    }
    const QRectF r = objectBounds(object);
    const QSizeF size(std::max(r.width() + delta.width(), kMinimumObjectSize),
                      std::max(r.height() + delta.height(), kMinimumObjectSize));
    return withBounds(object, QRectF(r.topLeft(), size));
}

} // namespace printing
