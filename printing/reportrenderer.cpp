/*
 * Paints a prepared page in millimetres on any painter. render first lays out the text boxes that
 * share a size group, since their size depends on one another, then draws the objects in page
 * order, so later ones cover earlier ones. Text of every kind ends up in drawLayout; the other
 * shapes are drawn directly in renderObject.
 */
#include "reportrenderer.h"

#include "fontcache.h"
#include "nameblocklayout.h"
#include "overloaded.h"
#include "printpicture.h"
#include "textlayout.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace printing {

namespace {

void drawLayout(QPainter &painter, const TextLayout &layout, const QColor &color)
{
    painter.setPen(color);
    for (const QGlyphRun &run : layout.runs) {
        painter.drawGlyphRun(QPointF(0, 0), run);
        if (!layout.syntheticBold)
            continue;
        // A family without a bold face: thicken the outlines.
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QPainterPath outline;
        // Glyph outlines start at their own origin and are moved to their place in the run. The
        // stroke is centred on the outline, so half of its width, 3.5% of the pixel size, falls
        // outside the glyph.
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            outline.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
        painter.strokePath(outline, QPen(color, font.pixelSize() * 0.035));
    }
}

// The largest size with the image's proportions that fits, centred: a 400 by 300 image in a 40 by
// 40 box becomes 40 by 30 with 5 left above and below.
QRectF fitted(const QSizeF &image, const QRectF &box)
{
    QSizeF size = image;
    size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF r(QPointF(), size);
    r.moveCenter(box.center());
    return r;
}

} // namespace

std::vector<std::optional<TextLayout>> groupedTextLayouts(FontCache &fonts, const PreparedPage &page)
{
    std::vector<std::optional<TextLayout>> layouts(page.objects.size());
    QHash<QString, double> groupSize;
    for (size_t i = 0; i < page.objects.size(); ++i) {
        const auto *text = std::get_if<TextBox>(&page.objects[i]);
        // Boxes without a group or without text keep an empty entry. An empty box therefore cannot
        // pull its group's size down.
        if (!text || text->style.sizeGroup.isEmpty() || text->text.isEmpty())
            continue;
        layouts[i] = layoutText(fonts, text->text, text->style, text->rect);
        // After this loop the group holds its smallest size: boxes laid out at 12 and 9 points
        // give 9, and the 12 point box is laid out again below.
        const auto it = groupSize.constFind(text->style.sizeGroup);
        if (it == groupSize.cend() || layouts[i]->pointSize < *it)
            groupSize.insert(text->style.sizeGroup, layouts[i]->pointSize);
    }
    // Only a box that kept a larger size than its group's is laid out again;
    // at the group's size it fits without shrinking further.
    for (size_t i = 0; i < page.objects.size(); ++i) {
        if (!layouts[i])
            continue;
        const auto &text = std::get<TextBox>(page.objects[i]);
        const double size = groupSize.value(text.style.sizeGroup);
        if (layouts[i]->pointSize > size) {
            TextStyle style = text.style;
            style.pointSize = size;
            layouts[i] = layoutText(fonts, text.text, style, text.rect);
        }
    }
    return layouts;
}

// Taken from the horizontal resolution: 300 dots per inch give about 11.8 units per millimetre.
double unitsPerMm(const QPaintDevice &device)
{
    return device.logicalDpiX() / 25.4;
}

void ReportRenderer::render(QPainter &painter, const PreparedPage &page, double units, const QPointF &offsetMm) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The scale comes before the shift, so the offset is counted in millimetres and not in device
    // units.
    painter.scale(units, units);
    painter.translate(offsetMm);
    const std::vector<std::optional<TextLayout>> grouped = groupedTextLayouts(m_fonts, page);
    for (size_t i = 0; i < page.objects.size(); ++i) {
        if (grouped[i])
            drawLayout(painter, *grouped[i], std::get<TextBox>(page.objects[i]).style.color);
        else
            renderObject(painter, page.objects[i]);
    }
    painter.restore();
}

void ReportRenderer::renderObject(QPainter &painter, const ReportObject &object) const
{
    std::visit(overloaded{
                   [&](const TextBox &text) {
                       if (!text.text.isEmpty())
                           drawLayout(painter, layoutText(m_fonts, text.text, text.style, text.rect), text.style.color);
                   },
                   [&](const PostalCodeBoxes &postal) {
                       // The frames go first so that the digits lie on top of them.
                       if (postal.drawFrames) {
                           painter.setPen(QPen(postal.frameColor, postal.frameWidth));
                           painter.setBrush(Qt::NoBrush);
                           for (size_t i = 0; i < postal.boxLefts.size(); ++i)
                               painter.drawRect(postal.boxRect(i));
                       }
                       if (!postal.text.isEmpty())
                           drawLayout(painter, layoutPostalCode(m_fonts, postal), postal.color);
                   },
                   [&](const Picture &picture) {
                       if (picture.data.isEmpty())
                           return;
                       // An image that cannot be decoded leaves its place blank, and the rest of
                       // the page is still drawn.
                       const QImage image = decodePictureForPrinting(picture.data);
                       if (image.isNull())
                           return;
                       painter.drawImage(picture.keepAspect ? fitted(image.size(), picture.rect) : picture.rect, image);
                   },
                   [&](const Line &line) {
                       painter.setPen(QPen(line.color, line.width));
                       painter.drawLine(line.from, line.to);
                   },
                   [&](const NameBlock &block) { drawLayout(painter, layoutNameBlock(m_fonts, block), block.color); },
                   [&](const Rectangle &rect) {
                       // A Qt pen of width 0 still draws a hairline, so a rectangle without an
                       // outline needs NoPen.
                       painter.setPen(rect.lineWidth > 0 ? QPen(rect.color, rect.lineWidth) : QPen(Qt::NoPen));
                       painter.setBrush(rect.fill.alpha() > 0 ? QBrush(rect.fill) : QBrush(Qt::NoBrush));
                       painter.drawRect(rect.rect);
                   },
               },
               object);
}

} // namespace printing
