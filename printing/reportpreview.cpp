#include "reportpreview.h"

#include "reportrenderer.h"

namespace printing {

void ReportPreview::render(QPainter &painter, int index, double unitsPerMm, const QPointF &offsetMm) const
{
    ReportRenderer(m_fonts).render(painter, page(index), unitsPerMm, offsetMm);
}

OutputResult ReportPreview::exportPdf(const QString &path, const ProgressCallback &progress) const
{
    return writePdf(m_report, m_startCell, m_fonts, path, progress);
}

OutputResult ReportPreview::print(QPrinter &printer, const QPointF &offsetMm, const ProgressCallback &progress) const
{
    return printPages(m_report, m_startCell, m_fonts, printer, offsetMm, progress);
}

} // namespace printing
