/*
 * Draws and outputs the prepared pages, and records which addresses went out. Both output methods
 * pass their result through noteOutput before returning it.
 */
#include "reportpreview.h"

#include "reportrenderer.h"

namespace printing {

void ReportPreview::render(QPainter &painter, int index, double unitsPerMm, const QPointF &offsetMm) const
{
    ReportRenderer(m_fonts).render(painter, page(index), unitsPerMm, offsetMm);
}

OutputResult ReportPreview::exportPdf(const QString &path, const ProgressCallback &progress)
{
    OutputResult result = writePdf(m_report, m_startCell, m_fonts, path, progress);
    noteOutput(result);
    return result;
}

OutputResult ReportPreview::print(QPrinter &printer, const QPointF &offsetMm, const ProgressCallback &progress)
{
    OutputResult result = printPages(m_report, m_startCell, m_fonts, printer, offsetMm, progress);
    noteOutput(result);
    return result;
}

void ReportPreview::noteOutput(const OutputResult &result)
{
    if (!result.ok || result.cancelled)
        return;
    // The start cell shifts addresses between pages, so it must be the one the output used. The
    // set drops repeats while the vector keeps the order of first output.
    for (qint64 address : m_report.addressesOnPages(result.firstPage, result.pages, m_startCell)) {
        if (m_seenOut.insert(address).second)
            m_addressesOut.push_back(address);
    }
}

} // namespace printing
