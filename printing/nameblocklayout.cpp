/*
 * Turns a name, its joint names and their honorifics into positioned glyphs inside a box.
 * layoutNameBlock splits the texts into surname, given name and honorific, shapes each, and
 * reduces them to cluster advances in ems. planNameBlock works on those numbers alone and chooses
 * the gap, the start of each run and the shrink factor. layoutNameBlock then walks the same shaped
 * runs again and places the glyphs in millimetres. The shaped lines, clusters, runs and planned
 * lines share one index, so they must stay in step.
 */
#include "nameblocklayout.h"

#include "fontcache.h"
#include "shaping.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace printing {

namespace {

// Gaps lie only between clusters: three clusters of 1 em at gap 0.5 give 3 + 2 × 0.5 = 4 ems.
double runLength(const std::vector<double> &run, double gap)
{
    // The size is unsigned, so an empty run would wrap in size() - 1 and yield a huge length.
    if (run.empty())
        return 0;
    return std::accumulate(run.begin(), run.end(), 0.0) + gap * double(run.size() - 1);
}

// Everything but the factor, for one gap between glyphs.
NameBlockPlan planAtGap(const std::vector<NameRuns> &lines, double gap)
{
    NameBlockPlan plan;
    plan.gap = gap;
    // Clearly more than the gap inside a name, never more than a glyph and a half.
    plan.wordSpace = std::min(gap + 0.5, 1.5);
    plan.lines.resize(lines.size());
    std::vector<double> nameEnds(lines.size(), 0);
    bool anyHonorific = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const NameRuns &runs = lines[i];
        NameLinePlan &line = plan.lines[i];
        const double surname = runLength(runs.surname, gap);
        if (runs.surname.empty() && i > 0)
            line.given = plan.lines.front().given; // the joint given name under the main one
        else if (!runs.surname.empty() && !runs.given.empty())
            line.given = surname + plan.wordSpace;
        else
            line.given = surname;
        nameEnds[i] = runs.given.empty() ? surname : line.given + runLength(runs.given, gap);
        anyHonorific = anyHonorific || !runs.honorific.empty();
    }
    // All honorifics start at one place, past the longest name, so they line up. With surname and
    // given name of two 1 em glyphs each at gap 0.5, the surname ends at 2.5, the given name runs
    // from 3.5 to 6, and the honorific starts at 7. The list must not be empty, since the maximum
    // is dereferenced; planNameBlock returns before that case.
    const double honorifics = *std::max_element(nameEnds.begin(), nameEnds.end()) + (anyHonorific ? plan.wordSpace : 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        plan.lines[i].honorific = honorifics;
        const double end = lines[i].honorific.empty() ? nameEnds[i] : honorifics + runLength(lines[i].honorific, gap);
        plan.length = std::max(plan.length, end);
    }
    return plan;
}

// The glyph clusters of a shaped run and where each begins in it, font units.
struct Clusters {
    std::vector<double> advances;
    std::vector<int> firstGlyph;
};

// Sums advances per cluster, so that the name gap never falls between glyphs that belong together.
// Advances 1000, 0, 1000 with starts at glyphs 0 and 2 give two clusters of 1000, beginning at 0
// and 2.
Clusters clustersOf(const ShapedLine &shaped)
{
    Clusters c;
    for (int g = 0; g < shaped.glyphs.size(); ++g) {
        // The first glyph opens a cluster even when it is not flagged as a start; otherwise back()
        // below would have nothing to add to.
        if (shaped.clusterStart[size_t(g)] || c.advances.empty()) {
            c.advances.push_back(0);
            c.firstGlyph.push_back(g);
        }
        c.advances.back() += shaped.advances[size_t(g)];
    }
    return c;
}

// Accepts all three kinds of line break and drops blank lines, so an empty line in the text takes
// up no column or row.
QStringList jointLines(const QString &joints)
{
    QString text = joints;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

// Only these two characters split a name; a tab between its parts does not.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\u3000';
}



} // namespace

// Fits the length by closing the gap first, then shrinks by whichever of length and thickness
// needs it more. No lines give an empty plan with factor 1.
NameBlockPlan planNameBlock(const std::vector<NameRuns> &lines, double along, double across, double lineThickness)
{
    if (lines.empty())
        return {};
    NameBlockPlan plan = planAtGap(lines, kNameGapMost);
    if (plan.length > along) {
        // Closer glyphs first, as a long name is written; the length grows with the gap.
        double low = kNameGapLeast, high = kNameGapMost;
        // Bisection between the two gap limits. The result is taken from low, the side that fits;
        // if even the least gap is too long, low never moves and the factor below does the rest.
        for (int step = 0; step < 30; ++step) {
            const double mid = (low + high) / 2;
            (planAtGap(lines, mid).length > along ? high : low) = mid;
        }
        plan = planAtGap(lines, low);
    }
    // Two lines of thickness 1 need 2 × 1 + 0.5 = 2.5 ems across; with room for 2, the factor
    // becomes 0.8.
    const double thickness = double(lines.size()) * lineThickness + double(lines.size() - 1) * kNameLineGap;
    // Guards the division, as a block of empty runs has no length. The factor starts at 1, so the
    // minimum can shrink the block but never enlarge it.
    if (plan.length > 0)
        plan.factor = std::min(plan.factor, along / plan.length);
    if (thickness > 0)
        plan.factor = std::min(plan.factor, across / thickness);
    // A box of negative size would give a negative factor; zero makes layoutNameBlock stop before
    // placing glyphs.
    plan.factor = std::max(0.0, plan.factor);
    return plan;
}

// Trimming first means the surname is empty only when the whole name is blank. Later blanks stay
// in the given name: "A B C" gives "A" and "B C".
std::pair<QString, QString> splitName(const QString &name)
{
    const QString trimmed = name.trimmed();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        if (isBlank(trimmed.at(i)))
            return {trimmed.left(i).trimmed(), trimmed.mid(i + 1).trimmed()};
    }
    return {trimmed, QString()};
}

// Returns a layout without glyph runs when the name is blank or no size is left.
TextLayout layoutNameBlock(FontCache &fonts, const NameBlock &block)
{
    TextLayout layout;
    const ShapingFace &face = fonts.face(block.fontFamily, block.bold);
    layout.syntheticBold = block.bold && !face.isBold();
    layout.pointSize = block.pointSize;
    const bool vertical = block.writing == Writing::Vertical;
    const double upem = face.unitsPerEm();

    struct LineText {
        QString surname, given, honorific;
    };
    std::vector<LineText> texts;
    const auto [surname, given] = splitName(block.nameText);
    if (!surname.isEmpty())
        texts.push_back({surname, given, block.honorific.trimmed()});
    if (texts.empty())
        return layout; // no joint name stands without the name
    for (const QString &joint : jointLines(block.jointNames)) {
        // splitName puts a name without a blank in the surname half, so an empty given half means
        // the text found there is really the given name.
        const auto [jointSurname, jointGiven] = splitName(joint);
        // A joint name without a blank is a given name of the same family.
        if (jointGiven.isEmpty())
            texts.push_back({QString(), jointSurname, block.jointHonorific.trimmed()});
        else
            texts.push_back({jointSurname, jointGiven, block.jointHonorific.trimmed()});
    }

    std::vector<std::array<ShapedLine, 3>> shaped;
    std::vector<std::array<Clusters, 3>> clusters;
    std::vector<NameRuns> runs;
    for (const LineText &t : texts) {
        std::array<ShapedLine, 3> s{shape(face, t.surname, vertical), shape(face, t.given, vertical),
                                    shape(face, t.honorific, vertical)};
        std::array<Clusters, 3> c{clustersOf(s[0]), clustersOf(s[1]), clustersOf(s[2])};
        NameRuns r;
        // The order surname, given, honorific must match the shaped arrays above and the starts
        // array in the placing loop.
        std::vector<double> *targets[3] = {&r.surname, &r.given, &r.honorific};
        for (int k = 0; k < 3; ++k) {
            for (double advance : c[size_t(k)].advances)
                targets[k]->push_back(advance / upem);
        }
        shaped.push_back(std::move(s));
        clusters.push_back(std::move(c));
        runs.push_back(std::move(r));
    }

    double em = block.pointSize * kMmPerPoint;
    const QRectF &box = block.rect;
    const double lineThickness = vertical ? 1.0 : (face.ascender() + face.descender()) / upem;
    // The room is measured in ems at the size asked for, before any shrink.
    const double along = (vertical ? box.height() : box.width()) / em;
    const double across = (vertical ? box.width() : box.height()) / em;
    const NameBlockPlan plan = planNameBlock(runs, along, across, lineThickness);
    if (plan.factor < 1)
        em *= plan.factor * 0.999; // rounding must not push the last glyph out
    if (em <= 0)
        return layout;
    layout.pointSize = em / kMmPerPoint;
    // Taken after the shrink, so font units convert at the final size.
    const double scale = em / upem;

    // Vertical: columns from the right, the block centred across the box and
    // starting at its top. Horizontal: rows, the block centred both ways.
    const double linePitch = (lineThickness + kNameLineGap) * em;
    const double blockThickness = double(runs.size()) * lineThickness * em + double(runs.size() - 1) * kNameLineGap * em;
    const double blockLength = plan.length * em;
    const double alongStart = vertical ? box.top() : box.center().x() - blockLength / 2;
    // With an em of 10 mm and two columns, the block is 25 mm thick; around a centre at 50 the
    // first column's centre is 50 + 12.5 - 5 = 57.5 and the next, 15 mm to the left, 42.5.
    const double acrossStart = vertical ? box.center().x() + blockThickness / 2 - em / 2 // first column's centre
                                        : box.center().y() - blockThickness / 2;         // first row's top

    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    QRectF extent;
    for (size_t i = 0; i < runs.size(); ++i) {
        const NameLinePlan &line = plan.lines[i];
        const double starts[3] = {0, line.given, line.honorific};
        const double lineAcross = vertical ? acrossStart - double(i) * linePitch : acrossStart + double(i) * linePitch;
        for (int k = 0; k < 3; ++k) {
            const ShapedLine &s = shaped[i][size_t(k)];
            const Clusters &c = clusters[i][size_t(k)];
            double pen = alongStart + starts[k] * em;
            for (size_t cl = 0; cl < c.advances.size(); ++cl) {
                const int end = cl + 1 < c.firstGlyph.size() ? c.firstGlyph[cl + 1] : int(s.glyphs.size());
                // Inside a cluster the glyphs advance by their own widths only; the outer pen then
                // steps over the whole cluster plus the gap.
                double glyphPen = pen;
                for (int g = c.firstGlyph[cl]; g < end; ++g) {
                    const QPointF offset = s.offsets[size_t(g)] * scale;
                    // HarfBuzz gives a vertical glyph's origin from the top centre of its em box.
                    const QPointF origin = vertical
                                               ? QPointF(lineAcross + offset.x(), glyphPen - offset.y())
                                               : QPointF(glyphPen + offset.x(), lineAcross + face.ascender() * scale - offset.y());
                    glyphs.append(s.glyphs[g]);
                    positions.append(origin);
                    glyphPen += s.advances[size_t(g)] * scale;
                }
                pen += (c.advances[cl] / upem + plan.gap) * em;
            }
            if (!c.advances.empty()) {
                // The loop also added a gap after the last cluster, which is not part of the run's
                // extent.
                const double length = pen - plan.gap * em - (alongStart + starts[k] * em);
                const QRectF runRect = vertical ? QRectF(lineAcross - em / 2, alongStart + starts[k] * em, em, length)
                                                : QRectF(alongStart + starts[k] * em, lineAcross, length, lineThickness * em);
                extent = extent.isNull() ? runRect : extent.united(runRect);
            }
        }
    }
    QGlyphRun run;
    // The font must have the same em as the positions, or glyphs and spacing would disagree.
    run.setRawFont(face.atSize(em));
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    layout.runs.push_back(run);
    layout.logicalRect = extent;
    return layout;
}

} // namespace printing
