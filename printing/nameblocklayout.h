#pragma once

#include "reportmodel.h"
#include "textlayout.h"

#include <QStringList>
#include <vector>

namespace printing {

class FontCache;

// The plan of a name block in ems, apart from any font: where each run of a
// line starts along it, the even gap between glyphs, and the one factor the
// whole block shrinks by when it does not fit.
struct NameRuns {
    // Advance of each glyph cluster, in ems; a run may be empty.
    std::vector<double> surname, given, honorific;
};

// Where a line's runs start along it, in ems; its surname starts at 0.
struct NameLinePlan {
    double given = 0, honorific = 0;
};

struct NameBlockPlan {
    double gap = 0;       // between two glyphs of a run, ems
    double wordSpace = 0; // between surname and given name, and before the honorifics
    double length = 0;    // the longest line, ems
    double factor = 1;    // the block's shrink, applied to everything
    std::vector<NameLinePlan> lines;
};

// Half a glyph between glyphs, as a name is set by hand; down to a tenth
// before the whole block shrinks.
inline constexpr double kNameGapMost = 0.5;
inline constexpr double kNameGapLeast = 0.1;
// Between the columns (or rows) of the main and the joint names, ems.
inline constexpr double kNameLineGap = 0.5;

// lines: the main name first, then the joint names. A joint name without a
// surname of its own starts its given name where the main given name starts.
// along and across are the box's room in ems; lineThickness the room a line
// takes across, in ems.
NameBlockPlan planNameBlock(const std::vector<NameRuns> &lines, double along, double across, double lineThickness);

// The name split at its first blank (full- or half-width) into surname and
// given name; a name without a blank is all surname.
std::pair<QString, QString> splitName(const QString &name);

// The block's glyphs, its texts already resolved.
TextLayout layoutNameBlock(FontCache &fonts, const NameBlock &block);

} // namespace printing
