#include "pageoutput.h"

#include "reportrenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
    result.firstPage = first;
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

// Passes each write on and remembers the first that fails: the PDF engine
// does not look at what its writes return, so a full disk went unnoticed.
class CheckedWrites : public QIODevice {
public:
    explicit CheckedWrites(QIODevice &target) : m_target(target) { open(QIODevice::WriteOnly); }
    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (failed())
            return -1;
        errno = 0;
        if (m_target.write(data, length) != length) {
            // The system's reason where it still has one; Qt's own text may be generic.
            m_error = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : m_target.errorString();
            return -1;
        }
        return length;
    }

private:
    QIODevice &m_target;
    QString m_error;
};

OutputResult failedWith(const QString &error)
{
    OutputResult result;
    result.ok = false;
    result.error = error;
    return result;
}

// A target that exists and is no regular file (a device, a pipe) is written
// directly: renaming a new file over it would replace the device itself.
bool isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

} // namespace

OutputResult writePdf(const PreparedReport &report, int startCell, FontCache &fonts, QIODevice &device,
                      const ProgressCallback &progress)
{
    CheckedWrites checked(device);
    OutputResult result;
    {
        QPdfWriter writer(&checked);
        writer.setCreator(QStringLiteral("Harunire"));
        writer.setTitle(report.title);
        writer.setPageLayout(pageLayoutFor(report.page));
        QPainter painter;
        if (!painter.begin(&writer))
            return failedWith(checked.failed() ? checked.error() : device.errorString());
        // A failed write ends the run at the next page.
        result = paintPages(painter, report, startCell, fonts, QPointF(), {0, 0}, progress,
                            [&] { return !checked.failed() && writer.newPage(); });
        painter.end();
    }
    if (checked.failed() && !result.cancelled)
        return failedWith(checked.error());
    return result;
}

OutputResult writePdf(const PreparedReport &report, int startCell, FontCache &fonts, const QString &path,
                      const ProgressCallback &progress)
{
    if (isSpecialFile(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return failedWith(file.errorString());
        OutputResult result = writePdf(report, startCell, fonts, file, progress);
        if (result.ok && !file.flush())
            result = failedWith(file.errorString());
        file.close();
        if (result.ok && file.error() != QFileDevice::NoError)
            result = failedWith(file.errorString());
        return result;
    }
    // Written whole or not at all: a cancelled or failed run leaves no half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failedWith(file.errorString());
    OutputResult result = writePdf(report, startCell, fonts, file, progress);
    // The last buffered bytes are written here; commit alone would not tell
    // when they did not fit.
    if (result.ok && !result.cancelled && !file.flush())
        result = failedWith(file.errorString());
    if (!result.ok || result.cancelled) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit())
        return failedWith(file.errorString());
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
