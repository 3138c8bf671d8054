#pragma once

#include "pageoutput.h"
#include "preparedreport.h"

#include <unordered_set>
#include <vector>

class QPainter;

namespace printing {

class FontCache;

// What a preview shows and prints: the prepared pages, and for a label sheet
// the cell the run starts at (so a partly used sheet can be used up).
class ReportPreview {
public:
    ReportPreview(PreparedReport report, FontCache &fonts) : m_report(std::move(report)), m_fonts(fonts) {}

    const PreparedReport &report() const { return m_report; }
    FontCache &fonts() const { return m_fonts; }
    int startCell() const { return m_startCell; }
    void setStartCell(int cell) { m_startCell = m_report.clampedStartCell(cell); }

    int pageCount() const { return m_report.pageCount(m_startCell); }
    PreparedPage page(int index) const { return m_report.pageAt(index, m_startCell); }
    void render(QPainter &painter, int index, double unitsPerMm, const QPointF &offsetMm = {}) const;

    OutputResult exportPdf(const QString &path, const ProgressCallback &progress = {});
    OutputResult print(QPrinter &printer, const QPointF &offsetMm, const ProgressCallback &progress = {});
    // The addresses whose cards or labels have gone to a printer or into a
    // PDF file, each once; a cancelled or failed output adds none.
    const std::vector<qint64> &addressesOut() const { return m_addressesOut; }

private:
    PreparedReport m_report;
    FontCache &m_fonts;
    int m_startCell = 0;
    std::vector<qint64> m_addressesOut;
    std::unordered_set<qint64> m_seenOut;

    void noteOutput(const OutputResult &result);
};

} // namespace printing
