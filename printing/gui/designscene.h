#pragma once

#include "printing/reportmodel.h"
#include "printing/design/snapping.h"

#include <QGraphicsScene>
#include <functional>
#include <vector>

namespace printing {

class DesignDocument;
class FontCache;
class ObjectSelection;

// The designer's page: the paper with its margins, label cells, millimetre
// grid and (on an upright postcard) Japan Post's postal frame as a guide;
// over it the objects drawn by the report renderer, as printed; on top the
// outlines of every object, the selection with its handles and the guides.
// One scene unit is one millimetre, the paper's corner at 0,0.
class DesignScene : public QGraphicsScene {
    Q_OBJECT

public:
    // The objects as the page shows them: with the current record's values
    // or with their field expressions.
    using Resolve = std::function<ReportObject(const ReportObject &)>;

    DesignScene(DesignDocument &document, ObjectSelection &selection, FontCache &fonts, Resolve resolveValues,
                QObject *parent = nullptr);
    ~DesignScene() override;

    DesignDocument &document() { return m_document; }
    ObjectSelection &selection() { return m_selection; }

    bool showsValues() const { return m_showValues; }
    void setShowValues(bool values);
    bool gridVisible() const { return m_gridVisible; }
    void setGridVisible(bool visible);
    double gridStep() const { return m_gridStep; }
    void setGridStep(double step);

    void setGuides(std::vector<Guide> guides);
    const std::vector<Guide> &guides() const { return m_guides; }
    // The rubber band being dragged, in object coordinates; null for none.
    void setRubberBand(const QRectF &band);
    const QRectF &rubberBand() const { return m_rubberBand; }

    // An object as the page draws it in the current mode.
    ReportObject displayed(int index);
    // Handles are drawn this many pixels wide whatever the zoom.
    static constexpr double kHandlePixels = 7;

private:
    class PaperItem;
    class ContentItem;
    class OverlayItem;

    void documentChanged();
    void settingsChanged();

    DesignDocument &m_document;
    ObjectSelection &m_selection;
    FontCache &m_fonts;
    Resolve m_resolveValues;
    PaperItem *m_paper = nullptr;
    ContentItem *m_content = nullptr;
    OverlayItem *m_overlay = nullptr;
    bool m_showValues = false;
    bool m_gridVisible = true;
    double m_gridStep = 1.0;
    std::vector<Guide> m_guides;
    QRectF m_rubberBand;
    std::vector<std::optional<ReportObject>> m_resolved;
};

} // namespace printing
