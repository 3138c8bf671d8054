#pragma once

#include "printing/reportmodel.h"

#include <vector>

// Geometry of report objects in the designer, in millimetres of the objects'
// own coordinates: hit testing, the handles of a selected object and what
// dragging one does.
namespace printing {

enum class Handle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, LineStart, LineEnd };

// No box is made smaller than this by dragging.
inline constexpr double kMinimumObjectSize = 1.0;

// The line, for an object handled as a segment between two points; null for
// one handled as a box. Every kind is one of the two.
const Line *asSegment(const ReportObject &object);

// The handles a selected object offers: eight around a box, the two ends of a line.
std::vector<Handle> handlesOf(const ReportObject &object);
QPointF handlePosition(const ReportObject &object, Handle handle);
// The handle within tolerance of the point, or None.
Handle handleAt(const ReportObject &object, const QPointF &point, double tolerance);

// Whether a click at the point hits the object: anywhere inside a box, near
// the line of a line or of an unfilled rectangle (so a frame around the card
// does not cover what lies inside it).
bool hits(const ReportObject &object, const QPointF &point, double tolerance);
// The topmost object hit, or -1.
int objectAt(const std::vector<ReportObject> &objects, const QPointF &point, double tolerance);
// The objects lying wholly inside an area (rubber-band selection).
std::vector<int> objectsInside(const std::vector<ReportObject> &objects, const QRectF &area);
// The bounds of some objects together.
QRectF boundsOf(const std::vector<ReportObject> &objects, const std::vector<int> &indices);

// The object fitted to new bounds: boxes take them, a line keeps its
// direction, a postal-code row scales its boxes and their spacing.
ReportObject withBounds(const ReportObject &object, const QRectF &bounds);
// A rectangle with the edges that a handle holds moved to the point; never
// smaller than the minimum, never turned inside out.
QRectF resizedRect(const QRectF &start, Handle handle, const QPointF &point, double minimum = kMinimumObjectSize);
// The object as it stands after dragging a handle to the point.
ReportObject resized(const ReportObject &start, Handle handle, const QPointF &point);
// Which coordinates of the point a handle moves (for snapping).
Qt::Orientations axesOf(Handle handle);

// A box grown or shrunk by its right and bottom edges (the keyboard's resize);
// a line has its end moved.
ReportObject grown(const ReportObject &object, const QSizeF &delta);

} // namespace printing
