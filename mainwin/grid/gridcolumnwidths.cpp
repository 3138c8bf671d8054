/*
 * Holds the widths of the address list's columns and bands between the settings and the views. One
 * table built from kAddressFields ties each index to a settings name, a table column and a
 * default, and the width arrays rely on that same order. Loading checks each number and falls back
 * to a default, while saving writes the current ones as they are. A separate function stretches or
 * shrinks a set of columns to fill a band.
 */
#include "gridcolumnwidths.h"

#include "store/appsettings.h"

#include <QFontMetrics>
#include <cmath>
#include <numeric>

namespace mainwin {

namespace {
const QString kGrid = QStringLiteral("Grid");
}

const std::array<GridColumnWidths::Value, GridColumnWidths::kColumnCount> &GridColumnWidths::values()
{
    static const std::array<Value, kColumnCount> list = [] {
        std::array<Value, kColumnCount> values{};
        for (size_t i = 0; i < values.size(); ++i) {
            const AddressField &field = kAddressFields[i];
            values[i] = Value{savedWidthName(field), columnName(field), field.defaultWidth};
        }
        return values;
    }();
    return list;
}

GridColumnWidths::Widths GridColumnWidths::defaults()
{
    Widths widths{};
    for (int i = 0; i < kColumnCount; ++i)
        widths[size_t(i)] = values()[size_t(i)].defaultWidth;
    return widths;
}

GridColumnWidths::Widths GridColumnWidths::defaultsFor(const QFontMetrics &metrics, int cellPadding)
{
    // A kana 18 pixels wide gives a scale of 1.2, so a width of 100 becomes 120; one of 12 pixels
    // keeps the scale at 1.0, so defaults never shrink.
    const double scale = std::max(1.0, metrics.horizontalAdvance(QChar(u'\u3042')) / 15.0);
    Widths widths = defaults();
    for (int &width : widths)
        width = int(std::lround(width * scale));
    // The longest text a column commonly shows, which must not be cut.
    for (size_t i = 0; i < widths.size(); ++i) {
        const std::u16string_view sample = kAddressFields[i].widthSample;
        if (!sample.empty())
            widths[i] = std::max(widths[i], metrics.horizontalAdvance(fieldText(sample)) + cellPadding);
    }
    return widths;
}

GridColumnWidths GridColumnWidths::load(const store::AppSettings &settings, const Widths &defaultWidths)
{
    const auto readWidth = [&settings](const QString &name, int defaultWidth) {
        const int width = settings.readInt(kGrid, name, defaultWidth);
        return width >= kMinWidth && width <= kMaxWidth ? width : defaultWidth;
    };
    GridColumnWidths widths;
    for (int i = 0; i < kColumnCount; ++i)
        widths.m_widths[size_t(i)] = readWidth(values()[size_t(i)].name, defaultWidths[size_t(i)]);
    // Summed after the columns are read, so the fallback for band 0 reflects saved column widths.
    // The band may be up to 3 × 2000 = 6000 wide.
    const int band0Columns = std::accumulate(widths.m_widths.begin(), widths.m_widths.begin() + kBand0Columns, 0);
    const int band0 = settings.readInt(kGrid, QStringLiteral("Band0"), band0Columns);
    widths.m_band0 = band0 >= kMinWidth && band0 <= kMaxWidth * kBand0Columns ? band0 : band0Columns;
    // Band 1 may also follow its columns (0).
    const int band1 = settings.readInt(kGrid, QStringLiteral("Band1"), kDefaultBand1);
    widths.m_band1 = band1 == 0 || (band1 >= kMinWidth && band1 <= kMaxWidth * kColumnCount) ? band1 : kDefaultBand1;
    return widths;
}

void GridColumnWidths::save(store::AppSettings &settings) const
{
    settings.writeInt(kGrid, QStringLiteral("Band0"), m_band0);
    settings.writeInt(kGrid, QStringLiteral("Band1"), m_band1);
    for (int i = 0; i < kColumnCount; ++i)
        settings.writeInt(kGrid, values()[size_t(i)].name, m_widths[size_t(i)]);
}

int GridColumnWidths::width(QStringView column) const
{
    for (int i = 0; i < kColumnCount; ++i) {
        if (values()[size_t(i)].column == column)
            return m_widths[size_t(i)];
    }
    return -1;
}

// An unknown column is ignored. The width is stored unchecked; the range applies only when it is
// loaded again.
void GridColumnWidths::setWidth(QStringView column, int width)
{
    for (int i = 0; i < kColumnCount; ++i) {
        if (values()[size_t(i)].column == column)
            m_widths[size_t(i)] = width;
    }
}

std::vector<int> fitColumnsToBand(const std::vector<int> &widths, int bandWidth)
{
    std::vector<int> clamped;
    clamped.reserve(widths.size());
    // Negative widths count as 0 for the shares, but the early return below hands back the input
    // untouched.
    for (int w : widths)
        clamped.push_back(std::max(w, 0));
    const long long total = std::accumulate(clamped.begin(), clamped.end(), 0LL);
    if (bandWidth <= 0 || total <= 0)
        return widths;
    // Rounded on the running sum, so the parts add up to the band exactly.
    std::vector<int> fitted;
    fitted.reserve(widths.size());
    long long before = 0;
    long long placed = 0;
    for (int w : clamped) {
        before += w;
        // Each part is the distance between two rounded edges. Widths 1, 1, 1 in a band of 100
        // give edges 33, 67, 100 and so parts 33, 34, 33. The product is taken in long long
        // because it can exceed an int.
        const long long edge = (before * bandWidth + total / 2) / total;
        fitted.push_back(int(edge - placed));
        placed = edge;
    }
    return fitted;
}

} // namespace mainwin
