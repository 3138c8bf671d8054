#pragma once

#include "designdocument.h"

#include <QList>

namespace printing {

enum class ObjectKind { Text, PostalCode, Picture, Line, Rectangle };

// Japan Post's postal-code frame, printed on every postcard, from the card's
// top-left corner as it stands upright.
inline constexpr double kPostalFrameTop = 12.0;
inline constexpr double kPostalFrameLefts[] = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};
inline constexpr double kPostalBoxWidth = 5.7;
inline constexpr double kPostalBoxHeight = 8.0;

// The frame's boxes on the paper when the page is an upright postcard;
// none on other paper.
QList<QRectF> postalFrameOn(const PageSetup &page);

// A name no object of the definition has yet: the prefix and a number.
QString uniqueObjectName(const ReportDefinition &definition, const QString &prefix);

// Where a new object goes when its corner would be the point: a few
// millimetres down and right of the point while an object already starts there,
// so objects added one after another do not hide each other.
QPointF freePlace(const ReportDefinition &definition, const QPointF &at);

// A new object as the designer adds it, its corner at the point (object
// coordinates), with the designer's defaults. A postal-code row on an upright
// postcard lands in the printed frame wherever the point is.
ReportObject newObject(ObjectKind kind, const ReportDefinition &definition, const QPointF &at);

// A new object as the designer adds it from the point on: in the first place
// (row by row, first right of and below the point, then anywhere) where it
// lies within the printable area (the label) and clear of every object, so
// it hides nothing; on a page with no such room, as freePlace puts it. An
// unfilled frame or a line takes only its stroke. A postal-code row that
// lands in a postcard's printed frame stays there.
ReportObject placedNewObject(ObjectKind kind, const ReportDefinition &definition, const QPointF &at);

} // namespace printing
