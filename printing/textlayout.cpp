/*
 * Turns text into glyph runs positioned in millimetres. HarfBuzz shapes a line in font units; the
 * layout functions then settle one em size for the whole text, shrinking it if needed, and only
 * afterwards compute positions. Free text is measured along and across its lines, so horizontal
 * and vertical writing share the fitting arithmetic. Postal digits go by ink bounds instead of
 * advances, because each is centred in its own box.
 */
#include "textlayout.h"

#include "fontcache.h"
#include "shaping.h"

#include <QStringList>
#include <algorithm>
#include <hb.h>
#include <memory>

namespace printing {

namespace {

struct BufferDeleter {
    void operator()(hb_buffer_t *b) const { hb_buffer_destroy(b); }
};
using Buffer = std::unique_ptr<hb_buffer_t, BufferDeleter>;

} // namespace

// Results stay in font units, and the four per-glyph lists run in parallel. An empty line gives no
// glyphs and zero length, by which layoutText recognises blank lines.
ShapedLine shape(const ShapingFace &face, const QString &line, bool vertical)
{
    ShapedLine shaped;
    if (line.isEmpty())
        return shaped;
    Buffer buffer(hb_buffer_create());
    hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const uint16_t *>(line.utf16()), int(line.size()), 0,
                        int(line.size()));
    hb_buffer_set_direction(buffer.get(), vertical ? HB_DIRECTION_TTB : HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer.get(), hb_language_from_string("ja", -1));
    // Guessing fills in only what is still unset, here the script, so the direction and language
    // must be set before it.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(face.hbFont(), buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    shaped.glyphs.reserve(int(count));
    // Clusters are text indexes and do not reach this value, so the first glyph counts as a
    // cluster start.
    uint32_t lastCluster = UINT32_MAX;
    for (unsigned i = 0; i < count; ++i) {
        shaped.glyphs.append(infos[i].codepoint);
        shaped.offsets.emplace_back(positions[i].x_offset, positions[i].y_offset);
        // HarfBuzz's y grows upward, so a top-to-bottom advance is negative; turning the sign
        // makes lengths positive in both directions.
        const double advance = vertical ? -positions[i].y_advance : positions[i].x_advance;
        shaped.advances.push_back(advance);
        shaped.clusterStart.push_back(infos[i].cluster != lastCluster);
        lastCluster = infos[i].cluster;
        shaped.length += advance;
    }
    return shaped;
}

namespace {

QStringList splitLines(const QString &text)
{
    QString normalised = text;
    // The pair goes first: if lone returns were replaced before it, "a\r\nb" would give three
    // lines instead of two.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    return normalised.split(u'\n');
}

// Glyphs sharing a cluster, such as a letter and its combining mark, count once, so spreading a
// line does not part them.
int clusterCount(const ShapedLine &line)
{
    return int(std::count(line.clusterStart.begin(), line.clusterStart.end(), true));
}

} // namespace

TextLayout layoutText(FontCache &fonts, const QString &text, const TextStyle &style, const QRectF &box)
{
    TextLayout layout;
    const ShapingFace &face = fonts.face(style.fontFamily, style.bold);
    layout.syntheticBold = style.bold && !face.isBold();
    const bool vertical = style.writing == Writing::Vertical;

    std::vector<ShapedLine> lines;
    for (const QString &line : splitLines(text))
        lines.push_back(shape(face, line, vertical));
    // Trailing empty lines take no room.
    while (!lines.empty() && lines.back().glyphs.isEmpty())
        lines.pop_back();
    if (lines.empty()) {
        layout.pointSize = style.pointSize;
        return layout;
    }

    const double upem = face.unitsPerEm();
    double longest = 0;
    for (const ShapedLine &line : lines)
        longest = std::max(longest, line.length);
    // Across the lines, in ems: a vertical column is one em wide; a horizontal
    // line is the face's ascender and descender high.
    const double lineThickness = vertical ? 1.0 : (face.ascender() + face.descender()) / upem;
    // The first line counts its thickness and each further one a pitch: three columns at spacing
    // 1.5 take 1 + 2 * 1.5 = 4 ems.
    const double blockEms = lineThickness + double(lines.size() - 1) * style.lineSpacing;

    double em = style.pointSize * kMmPerPoint;
    const double along = vertical ? box.height() : box.width();
    const double across = vertical ? box.width() : box.height();
    // Both extents grow in step with em, so one factor serves both, and starting from 1 means text
    // is not enlarged. At a 5 mm em, 20 ems of text need 100 mm; if only 80 mm are there, the
    // factor is 0.8 and em becomes 3.996 mm.
    if (style.shrinkToFit) {
        double factor = 1;
        if (longest > 0)
            factor = std::min(factor, along / (longest / upem * em));
        factor = std::min(factor, across / (blockEms * em));
        if (factor < 1)
            em *= factor * 0.999; // rounding must not push the last glyph out
    }
    layout.pointSize = em / kMmPerPoint;
    const double scale = em / upem; // millimetres per font unit
    const double pitch = style.lineSpacing * em;
    const double blockThickness = blockEms * em;

    // Where the block of lines starts across them.
    double firstLineAcross = 0; // horizontal: top of the first line; vertical: centre of the first column
    // Columns advance leftward, so the block is anchored by its right edge. With that edge at 100
    // mm, an em of 4 and a pitch of 6, column centres fall at 98, 92 and so on.
    if (vertical) {
        double right = box.right();
        if (style.halign == HAlign::Center)
            right = box.center().x() + blockThickness / 2;
        else if (style.halign == HAlign::Left)
            right = box.left() + blockThickness;
        firstLineAcross = right - em / 2;
    } else {
        double top = box.top();
        if (style.valign == VAlign::Center)
            top = box.center().y() - blockThickness / 2;
        else if (style.valign == VAlign::Bottom)
            top = box.bottom() - blockThickness;
        firstLineAcross = top;
    }

    const QRawFont raw = face.atSize(em);
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    QRectF extent;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ShapedLine &line = lines[i];
        // A blank line between others draws nothing but still takes its pitch, because placement
        // goes by i.
        if (line.glyphs.isEmpty())
            continue;
        double length = line.length * scale;
        double gap = 0;
        const int clusters = clusterCount(line);
        // A short line is spread by equal gaps between clusters; a single cluster would mean
        // dividing by zero. With 60 mm available, 40 mm of text and 5 clusters, the gap is 20 / 4
        // = 5 mm, cut to 2 mm if the limit is half of a 4 mm em. The length becomes 48 mm, which
        // the alignment below uses.
        if (style.distributeMaxGap > 0 && clusters > 1 && length < along) {
            gap = std::min((along - length) / (clusters - 1), style.distributeMaxGap * em);
            length += gap * (clusters - 1);
        }
        // Where the line starts along it.
        double start = 0;
        if (vertical) {
            start = box.top();
            if (style.valign == VAlign::Center)
                start = box.center().y() - length / 2;
            else if (style.valign == VAlign::Bottom)
                start = box.bottom() - length;
        } else {
            start = box.left();
            if (style.halign == HAlign::Center)
                start = box.center().x() - length / 2;
            else if (style.halign == HAlign::Right)
                start = box.right() - length;
        }

        double pen = 0; // along the line, millimetres
        for (int g = 0; g < line.glyphs.size(); ++g) {
            if (line.clusterStart[size_t(g)] && g > 0)
                pen += gap;
            const QPointF offset = line.offsets[size_t(g)] * scale;
            QPointF origin;
            if (vertical) {
                const double centre = firstLineAcross - double(i) * pitch;
                // HarfBuzz gives the glyph's horizontal origin from the top centre of its em box.
                origin = QPointF(centre + offset.x(), start + pen - offset.y());
            } else {
                const double baseline = firstLineAcross + double(i) * pitch + face.ascender() * scale;
                origin = QPointF(start + pen + offset.x(), baseline - offset.y());
            }
            glyphs.append(line.glyphs[g]);
            positions.append(origin);
            pen += line.advances[size_t(g)] * scale;
        }
        const QRectF lineRect =
            vertical ? QRectF(firstLineAcross - double(i) * pitch - em / 2, start, em, length)
                     : QRectF(start, firstLineAcross + double(i) * pitch, length, lineThickness * em);
        extent = extent.isNull() ? lineRect : extent.united(lineRect);
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    layout.runs.push_back(run);
    layout.logicalRect = extent;
    return layout;
}

// The digits share one size, set by the union of their inks, so a narrow digit is not drawn larger
// than a wide one. Digits without a box, and boxes without a digit, are left out.
TextLayout layoutPostalCode(FontCache &fonts, const PostalCodeBoxes &boxes)
{
    TextLayout layout;
    const ShapingFace &face = fonts.face(boxes.fontFamily, boxes.bold);
    layout.syntheticBold = boxes.bold && !face.isBold();
    const QString &digits = boxes.text;
    const size_t count = std::min(size_t(digits.size()), boxes.boxLefts.size());

    std::vector<quint32> glyphs;
    std::vector<QRectF> inks; // font units
    QRectF inkUnion;
    for (size_t i = 0; i < count; ++i) {
        // Shaping digits one at a time gives each box exactly one glyph; glyph 0, the font's
        // missing-glyph shape, stands in if shaping returns none.
        const ShapedLine shaped = shape(face, digits.mid(qsizetype(i), 1), false);
        const quint32 glyph = shaped.glyphs.isEmpty() ? 0 : shaped.glyphs.first();
        glyphs.push_back(glyph);
        inks.push_back(face.inkOf(glyph));
        inkUnion = inkUnion.isNull() ? inks.back() : inkUnion.united(inks.back());
    }
    double em = boxes.pointSize * kMmPerPoint;
    double scale = em / face.unitsPerEm();
    // A digit fills at most nine tenths of its box either way.
    if (!inkUnion.isEmpty()) {
        // em and scale must shrink together, since the font is taken by em and positions by scale.
        // An ink union 8 mm wide in a 6 mm box gives 6 * 0.9 / 8 = 0.675.
        const double factor = std::min({1.0, boxes.boxSize.width() * 0.9 / (inkUnion.width() * scale),
                                        boxes.boxSize.height() * 0.9 / (inkUnion.height() * scale)});
        em *= factor;
        scale *= factor;
    }
    layout.pointSize = em / kMmPerPoint;
    QVector<quint32> indexes;
    QVector<QPointF> positions;
    for (size_t i = 0; i < count; ++i) {
        const QRectF ink(inks[i].topLeft() * scale, inks[i].size() * scale);
        const QRectF box = boxes.boxRect(i);
        indexes.append(glyphs[i]);
        // A position is the glyph's origin; subtracting the ink's centre, measured from that
        // origin, brings it onto the box's centre.
        positions.append(box.center() - ink.center());
        layout.logicalRect = layout.logicalRect.isNull() ? box : layout.logicalRect.united(box);
    }
    QGlyphRun run;
    run.setRawFont(face.atSize(em));
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    layout.runs.push_back(run);
    return layout;
}

} // namespace printing
