#pragma once

#include "mainwin/addressfields.h"

#include <QString>
#include <QStringView>

class QFontMetrics;
#include <array>
#include <vector>

namespace store {
class AppSettings;
}

namespace mainwin {

// The saved layout of the address list, section "Grid" of the settings: the
// widths of its two bands and of its columns, one per field of kAddressFields,
// which the print list takes too.
class GridColumnWidths {
public:
    struct Value {
        QString name;   // the value in the settings
        QString column; // the table column it sizes
        int defaultWidth;
    };
    static constexpr int kColumnCount = int(kAddressFieldCount);
    // In the order they are read and written: kAddressFields' order, with
    // its saved names and default widths.
    static const std::array<Value, kColumnCount> &values();

    static constexpr int kDefaultBand0 = 220;
    static constexpr int kDefaultBand1 = 0;
    // The first values size the columns of band 0, the fixed band.
    static constexpr int kBand0Columns = 3;
    // A saved width outside this range is a damaged value, not a choice.
    static constexpr int kMinWidth = 10;
    static constexpr int kMaxWidth = 2000;

    using Widths = std::array<int, kColumnCount>;
    // The widths of the table above, in the order of values().
    static Widths defaults();
    // The defaults for a font: the widths above suit a 15-pixel Japanese UI
    // font; a wider font widens them in proportion, and postal codes,
    // destinations, names and dates get room for their whole text.
    static Widths defaultsFor(const QFontMetrics &metrics, int cellPadding);

    // A width that is missing, no number or out of range reads as its default.
    // Without a saved band 0 the band is as wide as its columns, so the first
    // start shows them at their defaults.
    static GridColumnWidths load(const store::AppSettings &settings, const Widths &defaultWidths = defaults());
    void save(store::AppSettings &settings) const;

    // A band width of 0 (or less) lets the band follow its columns.
    int band0() const { return m_band0; }
    int band1() const { return m_band1; }
    void setBand0(int width) { m_band0 = width; }
    void setBand1(int width) { m_band1 = width; }

    // The width for a table column; -1 for a column without a value.
    int width(QStringView column) const;
    void setWidth(QStringView column, int width);

private:
    int m_band0 = kDefaultBand0;
    int m_band1 = kDefaultBand1;
    Widths m_widths = defaults();
};

// Widths of a band's columns made to fill bandWidth, each in proportion to its
// own; unchanged when bandWidth is 0 or less or the columns have no width.
std::vector<int> fitColumnsToBand(const std::vector<int> &widths, int bandWidth);

} // namespace mainwin
