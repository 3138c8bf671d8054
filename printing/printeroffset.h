#pragma once

#include <QPointF>
#include <QString>

namespace store {
class AppSettings;
}

namespace printing {

// Millimetres right and down that a printer's pages are moved by, because
// many printers feed postcards a little off. Kept per printer in the
// settings (section PrinterOffset); PDF files are never moved.
struct PrinterOffset {
    double rightMm = 0;
    double downMm = 0;

    QPointF asPoint() const { return QPointF(rightMm, downMm); }
    static PrinterOffset load(const store::AppSettings &settings, const QString &printerName);
    void save(store::AppSettings &settings, const QString &printerName) const;
    bool operator==(const PrinterOffset &) const = default;
};

// An offset farther than this is a typing mistake, not a feed.
inline constexpr double kMaxPrinterOffsetMm = 20;

} // namespace printing
