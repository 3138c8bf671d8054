#pragma once

#include "preparedreport.h"

#include <QPointF>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;

namespace printing {

class FontCache;

// Draws prepared pages onto any painter: preview, printer, PDF and images alike.
class ReportRenderer {
public:
    explicit ReportRenderer(FontCache &fonts) : m_fonts(fonts) {}

    // The paper's corner is the painter's origin and a millimetre takes
    // unitsPerMm painter units; offset moves everything on the paper.
    void render(QPainter &painter, const PreparedPage &page, double unitsPerMm, const QPointF &offsetMm = {}) const;
    void renderObject(QPainter &painter, const ReportObject &object) const;

private:
    FontCache &m_fonts;
};

struct TextLayout;

// The layouts of the page's text boxes that belong to a size group, by the
// object's place on the page; every other object is laid out as it is drawn.
std::vector<std::optional<TextLayout>> groupedTextLayouts(FontCache &fonts, const PreparedPage &page);

// Painter units per millimetre on a device, from its resolution.
double unitsPerMm(const QPaintDevice &device);

} // namespace printing
