#include "pageoutput.h"

#include "reportrenderer.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace printing {

QPageLayout pageLayoutFor(const PageSetup &page)
{
    const QSizeF upright(page.paperWidth, page.paperHeight);
    QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    if (size.id() == QPageSize::Custom) {
        // A size within a tenth of a millimetre of a named one is that one.
        const QPageSize named(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
        if (named.id() != QPageSize::Custom && (named.size(QPageSize::Millimeter) - upright).width() < 0.5 &&
            std::abs((named.size(QPageSize::Millimeter) - upright).height()) < 0.5)
            size = named;
    }
    const auto orientation =
        page.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

// Paints every page through an active painter on a paged device.
template <typename NewPage>
OutputResult paintPages(QPainter &painter, const PreparedReport &report, int startCell, FontCache &fonts,
                        const QPointF &offsetMm, std::pair<int, int> range, const ProgressCallback &progress,
                        NewPage newPage)
{
    OutputResult result;
    const ReportRenderer renderer(fonts);
    const double units = unitsPerMm(*painter.device());
    const int count = report.pageCount(startCell);
    int first = 0;
    int last = count - 1;
    if (range.first > 0) {
        first = std::clamp(range.first - 1, 0, count);
        last = std::clamp(range.second - 1, first - 1, count - 1);
    }
    for (int i = first; i <= last; ++i) {
        if (i > first && !newPage()) {
            result.ok = false;
            break;
        }
        renderer.render(painter, report.pageAt(i, startCell), units, offsetMm);
        ++result.pages;
        if (progress && !progress(i - first + 1, last - first + 1)) {
            result.cancelled = true;
            break;
        }
    }
    return result;
}

} // namespace

OutputResult writePdf(const PreparedReport &report, int startCell, FontCache &fonts, const QString &path,
                      const ProgressCallback &progress)
{
    OutputResult result;
    // Written whole or not at all: a cancelled or failed run leaves no half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.ok = false;
        result.error = file.errorString();
        return result;
    }
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Harunire"));
        writer.setTitle(report.title);
        writer.setPageLayout(pageLayoutFor(report.page));
        QPainter painter;
        if (!painter.begin(&writer)) {
            result.ok = false;
            result.error = file.errorString();
            file.cancelWriting();
            return result;
        }
        result = paintPages(painter, report, startCell, fonts, QPointF(), {0, 0}, progress,
                            [&writer] { return writer.newPage(); });
        painter.end();
    }
    if (!result.ok || result.cancelled) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.ok = false;
        result.error = file.errorString();
    }
    return result;
}

OutputResult printPages(const PreparedReport &report, int startCell, FontCache &fonts, QPrinter &printer,
                        const QPointF &offsetMm, const ProgressCallback &progress)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutFor(report.page));
    if (printer.docName().isEmpty())
        printer.setDocName(report.title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        OutputResult failed;
        failed.ok = false;
        failed.error = QStringLiteral("プリンター「%1」で印刷を始められませんでした。").arg(printer.printerName());
        return failed;
    }
    // The print dialog's page range, when the user chose one.
    std::pair<int, int> range{0, 0};
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        range = {printer.fromPage(), std::max(printer.fromPage(), printer.toPage())};
    OutputResult result = paintPages(painter, report, startCell, fonts, offsetMm, range, progress,
                                     [&printer] { return printer.newPage(); });
    if (result.cancelled)
        printer.abort();
    painter.end();
    return result;
}

} // namespace printing
