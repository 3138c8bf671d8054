#include "newobjects.h"

#include "builtinreports.h"
#include "reportfields.h"
#include "fieldexpression.h"

namespace printing {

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
        if (!frame.isEmpty() && !definition.labels) {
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
    }
    return TextBox{};
}

} // namespace printing
