#include "newobjects.h"

#include "printing/builtinreports.h"
#include "printing/fieldexpression.h"
#include "printing/overloaded.h"
#include "printing/reportfields.h"

#include <cmath>
#include <optional>

namespace printing {

namespace {

// The room kept between a placed object and its neighbours.
constexpr double kPlacementGap = 1.0;

// Whether a postal-code row goes into the postcard's printed frame, wherever it is put.
bool postalRowLandsInFrame(const ReportDefinition &definition)
{
    return !definition.labels && !postalFrameOn(definition.page).isEmpty();
}

// What an object takes of the page for placing another: its box, or for an
// unfilled frame its four edges (the inside stays free), and a line itself.
std::vector<QRectF> takenBy(const ReportObject &object)
{
    return std::visit(
        overloaded{
            [&](const Rectangle &frame) -> std::vector<QRectF> {
                if (frame.fill.alpha() != 0)
                    return {objectBounds(object)};
                const QRectF r = frame.rect.normalized();
                return {QRectF(r.topLeft(), QSizeF(r.width(), 0)), QRectF(r.bottomLeft(), QSizeF(r.width(), 0)),
                        QRectF(r.topLeft(), QSizeF(0, r.height())), QRectF(r.topRight(), QSizeF(0, r.height()))};
            },
            [&](const OneOf<TextBox, PostalCodeBoxes, Picture, Line, NameBlock> auto &) -> std::vector<QRectF> {
                return {objectBounds(object)};
            },
        },
        object);
}

// Overlap that counts lines and edges, which have no area.
bool overlaps(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// The first corner, on whole steps from the start, where a box of the size
// fits in the area clear of the taken rectangles: row by row from the start
// down, each row from the start's left rightwards.
std::optional<QPointF> firstClearCorner(const QSizeF &size, const QRectF &area, const QPointF &start,
                                        const std::vector<QRectF> &taken)
{
    constexpr double step = 1.0;
    constexpr double slack = 1e-9;
    for (double y = start.y(); y + size.height() <= area.bottom() + slack; y += step) {
        for (double x = start.x(); x + size.width() <= area.right() + slack;) {
            const QRectF box(QPointF(x, y), size);
            const QRectF *blocking = nullptr;
            for (const QRectF &t : taken) {
                if (overlaps(box, t)) {
                    blocking = &t;
                    break;
                }
            }
            if (!blocking)
                return box.topLeft();
            // Straight past what is in the way, still on the steps.
            x = std::max(x + step, start.x() + std::ceil((blocking->right() - start.x()) / step - slack) * step);
        }
    }
    return std::nullopt;
}

} // namespace

QList<QRectF> postalFrameOn(const PageSetup &page)
{
    QList<QRectF> boxes;
    const QSizeF size = page.size();
    if (qAbs(size.width() - kPostcardWidth) > 0.05 || qAbs(size.height() - kPostcardHeight) > 0.05)
        return boxes;
    for (double left : kPostalFrameLefts)
        boxes << QRectF(left, kPostalFrameTop, kPostalBoxWidth, kPostalBoxHeight);
    return boxes;
}

QString uniqueObjectName(const ReportDefinition &definition, const QString &prefix)
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        bool taken = false;
        for (const ReportObject &object : definition.objects)
            taken = taken || objectName(object) == name;
        if (!taken)
            return name;
    }
}

QPointF freePlace(const ReportDefinition &definition, const QPointF &at)
{
    QPointF place = at;
    for (bool taken = true; taken;) {
        taken = false;
        for (const ReportObject &object : definition.objects) {
            const QPointF corner = objectBounds(object).topLeft();
            taken = taken || (qAbs(corner.x() - place.x()) < 0.5 && qAbs(corner.y() - place.y()) < 0.5);
        }
        if (taken)
            place += QPointF(5, 5);
    }
    return place;
}

// The designer adds every kind of object: a new kind needs its ObjectKind,
// its case below and its action in the designer's menu.
static_assert(std::variant_size_v<ReportObject> == size_t(ObjectKind::NameBlock) + 1);

ReportObject newObject(ObjectKind kind, const ReportDefinition &definition, const QPointF &at)
{
    switch (kind) {
    case ObjectKind::Text:
        return TextBox{uniqueObjectName(definition, QStringLiteral("Text")), QRectF(at, QSizeF(50, 8)), QString(),
                       designerTextStyle()};
    case ObjectKind::PostalCode: {
        PostalCodeBoxes boxes;
        boxes.name = uniqueObjectName(definition, QStringLiteral("Postal"));
        boxes.text = fieldExpression(definition.mainDataSource == kShownRecordsSource ? kShownRecordsSource
                                                                                      : kCurrentRecordSource,
                                     QStringLiteral("YubinBango"));
        const QList<QRectF> frame = postalFrameOn(definition.page);
        const QPointF origin = designOrigin(settingsOf(definition));
        if (postalRowLandsInFrame(definition)) {
            for (const QRectF &box : frame)
                boxes.boxLefts.push_back(box.left() - origin.x());
            boxes.top = kPostalFrameTop - origin.y();
        } else {
            // The frame's spacing, from the point; on plain paper the frame is drawn.
            for (double left : kPostalFrameLefts)
                boxes.boxLefts.push_back(at.x() + left - kPostalFrameLefts[0]);
            boxes.top = at.y();
            boxes.drawFrames = true;
        }
        return boxes;
    }
    case ObjectKind::Picture:
        return Picture{uniqueObjectName(definition, QStringLiteral("Picture")), QRectF(at, QSizeF(30, 30)), QString(),
                       QString(), true, {}};
    case ObjectKind::Line:
        return Line{uniqueObjectName(definition, QStringLiteral("Line")), at, at + QPointF(40, 0), 0.2, Qt::black};
    case ObjectKind::Rectangle:
        return Rectangle{uniqueObjectName(definition, QStringLiteral("Rect")), QRectF(at, QSizeF(40, 20)), 0.2, Qt::black,
                         Qt::transparent};
    case ObjectKind::NameBlock: {
        // The addressee of the template's own data, in a column down the card.
        const QString source =
            definition.mainDataSource == kShownRecordsSource ? kShownRecordsSource : kCurrentRecordSource;
        NameBlock block;
        block.name = uniqueObjectName(definition, QStringLiteral("Atena"));
        block.rect = QRectF(at, QSizeF(24, 90));
        block.nameText = fieldExpression(source, QStringLiteral("Simei"));
        block.honorific = fieldExpression(source, QStringLiteral("SimeiKeisho"));
        block.jointNames = fieldExpression(source, QStringLiteral("Renmei"));
        block.jointHonorific = fieldExpression(source, QStringLiteral("RenmeiKeisho"));
        return block;
    }
    }
    return TextBox{};
}

ReportObject placedNewObject(ObjectKind kind, const ReportDefinition &definition, const QPointF &at)
{
    const ReportObject atPoint = newObject(kind, definition, at);
    if (kind == ObjectKind::PostalCode && postalRowLandsInFrame(definition))
        return atPoint;
    const ReportSettings settings = settingsOf(definition);
    const QRectF area = settings.labels ? designArea(settings)
                                        : QRectF(QPointF(), definition.page.printableArea().size());
    std::vector<QRectF> taken;
    for (const ReportObject &object : definition.objects) {
        for (const QRectF &r : takenBy(object))
            taken.push_back(r.adjusted(-kPlacementGap, -kPlacementGap, kPlacementGap, kPlacementGap));
    }
    const QRectF bounds = objectBounds(atPoint);
    const QPointF corner = bounds.topLeft();
    // From the point on first, so it lands in what the view shows; then from the area's corner.
    const QPointF start(std::max(corner.x(), area.left()), std::max(corner.y(), area.top()));
    std::optional<QPointF> clear = firstClearCorner(bounds.size(), area, start, taken);
    if (!clear)
        clear = firstClearCorner(bounds.size(), area, area.topLeft(), taken);
    if (clear)
        return translated(atPoint, *clear - corner);
    return newObject(kind, definition, freePlace(definition, at));
}

} // namespace printing
