/*
 * Works out where things lie on the paper and moves report objects. Code that handles an object
 * without knowing its kind goes through objectBounds and translated, which visit the variant with
 * BoundsOf and Translate. A new kind of object needs an overload in both, or the visits do not
 * compile.
 */
#include "reportmodel.h"

#include <algorithm>

namespace printing {

QSizeF PageSetup::size() const
{
    return orientation == Orientation::Portrait ? QSizeF(paperWidth, paperHeight) : QSizeF(paperHeight, paperWidth);
}

QRectF PageSetup::printableArea() const
{
    // Margins belong to the page as turned: A4 landscape with 10 mm margins leaves 277 by 190.
    const QSizeF s = size();
    return QRectF(margins.left, margins.top, s.width() - margins.left - margins.right,
                  s.height() - margins.top - margins.bottom);
}

QRectF LabelSheet::cellRect(int cell) const
{
    // Cells count from 0 along a row: with 3 columns, cell 4 is column 1, row 1. The max keeps a
    // column count of 0 from dividing by zero.
    const int column = cell % std::max(columns, 1);
    const int row = cell / std::max(columns, 1);
    return QRectF(firstCell + QPointF(column * pitch.width(), row * pitch.height()), cellSize);
}

QRectF PostalCodeBoxes::boundingRect() const
{
    // Uniting with a null rectangle gives the other one, so no boxes means a null result.
    QRectF bounds;
    for (size_t i = 0; i < boxLefts.size(); ++i)
        bounds = bounds.united(boxRect(i));
    return bounds;
}

QString objectName(const ReportObject &object)
{
    return std::visit([](const auto &o) { return o.name; }, object);
}

namespace {

struct BoundsOf {
    QRectF operator()(const TextBox &o) const { return o.rect; }
    QRectF operator()(const PostalCodeBoxes &o) const { return o.boundingRect(); }
    QRectF operator()(const Picture &o) const { return o.rect; }
    // A line may run leftwards or upwards; normalizing keeps width and height from being negative.
    QRectF operator()(const Line &o) const { return QRectF(o.from, o.to).normalized(); }
    QRectF operator()(const Rectangle &o) const { return o.rect; }
    QRectF operator()(const NameBlock &o) const { return o.rect; }
};

// The overloads take their object by value, so the original stays as it was.
struct Translate {
    QPointF d;
    ReportObject operator()(TextBox o) const
    {
        o.rect.translate(d);
        return o;
    }
    ReportObject operator()(PostalCodeBoxes o) const
    {
        for (double &left : o.boxLefts)
            left += d.x();
        o.top += d.y();
        return o;
    }
    ReportObject operator()(Picture o) const
    {
        o.rect.translate(d);
        return o;
    }
    ReportObject operator()(Line o) const
    {
        o.from += d;
        o.to += d;
        return o;
    }
    ReportObject operator()(Rectangle o) const
    {
        o.rect.translate(d);
        return o;
    }
    ReportObject operator()(NameBlock o) const
    {
        o.rect.translate(d);
        return o;
    }
};

} // namespace

QRectF objectBounds(const ReportObject &object)
{
    return std::visit(BoundsOf{}, object);
}

ReportObject translated(const ReportObject &object, const QPointF &offset)
{
    return std::visit(Translate{offset}, object);
}

} // namespace printing
