#pragma once

#include "reportmodel.h"

#include <QGlyphRun>
#include <QRectF>
#include <vector>

namespace printing {

class FontCache;

// A text box's glyphs placed in millimetres: shaped by HarfBuzz, top to
// bottom for vertical writing so the font's vertical forms apply.
struct TextLayout {
    std::vector<QGlyphRun> runs; // positions are baseline origins, y down
    QRectF logicalRect;          // the lines' extent: advances along, em boxes across
    double pointSize = 0;        // after shrinking to fit
    bool syntheticBold = false;  // bold asked for, the family has none
};

// Lines break only at line breaks in the text.
TextLayout layoutText(FontCache &fonts, const QString &text, const TextStyle &style, const QRectF &box);

// The digits of a postal code, each centred by its ink in its box.
TextLayout layoutPostalCode(FontCache &fonts, const PostalCodeBoxes &boxes);

inline constexpr double kMmPerPoint = 25.4 / 72.0;

} // namespace printing
