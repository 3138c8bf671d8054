#pragma once

#include "preparedreport.h"
#include "progress.h"

#include <QPageLayout>
#include <QPointF>
#include <QString>

class QIODevice;
class QPrinter;

namespace printing {

class FontCache;

// The paper of a report as Qt knows it: a named size where one matches
// (Japanese postcard, A4), no margins, so the painter's origin is the paper's corner.
QPageLayout pageLayoutFor(const PageSetup &page);

struct OutputResult {
    bool ok = true;
    bool cancelled = false;
    QString error; // the system's text
    int pages = 0;
    int firstPage = 0; // the index of the first page drawn
};

// Draws the pages one at a time, so only one is ever rendered at once.
// A file is written whole or not at all; a device or pipe that exists is
// written to directly. Every write is checked: a full disk is a failure.
OutputResult writePdf(const PreparedReport &report, int startCell, FontCache &fonts, const QString &path,
                      const ProgressCallback &progress = {});
// To an open device; fails when any write to it fails.
OutputResult writePdf(const PreparedReport &report, int startCell, FontCache &fonts, QIODevice &device,
                      const ProgressCallback &progress = {});
OutputResult printPages(const PreparedReport &report, int startCell, FontCache &fonts, QPrinter &printer,
                        const QPointF &offsetMm, const ProgressCallback &progress = {});

} // namespace printing
