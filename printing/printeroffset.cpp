/*
 * Stores a printer's offset as two settings entries, named after the printer with .Right and .Down
 * added, and reads them back.
 */
#include "printeroffset.h"

#include "store/appsettings.h"

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

const QString kSection = QStringLiteral("PrinterOffset");

// Text that is not a finite number, empty text included, gives 0. A number out of range goes to
// the nearest limit, so 35 reads as 20.
double readMm(const store::AppSettings &settings, const QString &name)
{
    bool ok = false;
    const double value = settings.readString(kSection, name, QString()).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    return std::clamp(value, -kMaxPrinterOffsetMm, kMaxPrinterOffsetMm);
}

} // namespace

PrinterOffset PrinterOffset::load(const store::AppSettings &settings, const QString &printerName)
{
    return PrinterOffset{readMm(settings, printerName + QStringLiteral(".Right")),
                         readMm(settings, printerName + QStringLiteral(".Down"))};
}

// One decimal is kept: 1.26 comes back as 1.3.
void PrinterOffset::save(store::AppSettings &settings, const QString &printerName) const
{
    settings.writeString(kSection, printerName + QStringLiteral(".Right"), QString::number(rightMm, 'f', 1));
    settings.writeString(kSection, printerName + QStringLiteral(".Down"), QString::number(downMm, 'f', 1));
}

} // namespace printing
