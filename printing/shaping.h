#pragma once

#include <QPointF>
#include <QString>
#include <QVector>
#include <vector>

namespace printing {

class ShapingFace;

// One line shaped by HarfBuzz at the face's units per em; top to bottom for
// vertical writing, so the font's vertical forms apply.
struct ShapedLine {
    QVector<quint32> glyphs;
    std::vector<QPointF> offsets; // font units, y up
    std::vector<double> advances; // along the line, font units, positive
    std::vector<bool> clusterStart;
    double length = 0;
};

ShapedLine shape(const ShapingFace &face, const QString &line, bool vertical);

} // namespace printing
