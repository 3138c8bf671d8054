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
    auto same = [](const char *name, int width) {
        return Value{QString::fromLatin1(name), QString::fromLatin1(name), width};
    };
    static const std::array<Value, kColumnCount> list = {
        Value{QStringLiteral("DispData"), QStringLiteral("IsDispData"), 36},
        same("IsInsatu", 35),
        same("Simei", 120),
        same("Hurigana", 105),
        same("SimeiKeisho", 36),
        same("Renmei", 86),
        same("RenmeiKeisho", 65),
        same("Sohusaki", 51),
        same("YubinBango", 76),
        same("Jusho1", 200),
        same("Jusho2", 200),
        same("TelNumber", 119),
        same("KeitaiNumber", 119),
        same("FaxNumber", 119),
        same("EMail", 200),
        same("Kaishamei", 141),
        same("KaishaHurigana", 182),
        same("Busho1", 50),
        same("Busho2", 50),
        same("Yakushokumei", 81),
        same("KaishaYubin", 76),
        same("KaishaJusho1", 200),
        same("KaishaJusho2", 200),
        same("KaishaTelNumber", 119),
        same("KaishaFaxNumber", 119),
        same("Aidagara", 155),
        same("Oboegaki", 200),
        same("Tanjobi", 92),
        same("Seibetu", 35),
        same("Bikou", 200),
        same("Sakuseibi", 92),
        same("Kosinbi", 92),
    };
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
    const double scale = std::max(1.0, metrics.horizontalAdvance(QChar(u'\u3042')) / 15.0);
    Widths widths = defaults();
    for (int &width : widths)
        width = int(std::lround(width * scale));
    // The longest text a column commonly shows, which must not be cut.
    const std::pair<const char *, QString> samples[] = {
        {"YubinBango", QStringLiteral("000-0000")}, {"KaishaYubin", QStringLiteral("000-0000")},
        {"Sohusaki", QStringLiteral("勤務先")},      {"Simei", QStringLiteral("長谷川　美智子")},
        {"Tanjobi", QStringLiteral("0000/00/00")},  {"Sakuseibi", QStringLiteral("0000/00/00")},
        {"Kosinbi", QStringLiteral("0000/00/00")},
    };
    for (const auto &[column, text] : samples) {
        for (int i = 0; i < kColumnCount; ++i) {
            if (values()[size_t(i)].column == QLatin1String(column))
                widths[size_t(i)] = std::max(widths[size_t(i)], metrics.horizontalAdvance(text) + cellPadding);
        }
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
        const long long edge = (before * bandWidth + total / 2) / total;
        fitted.push_back(int(edge - placed));
        placed = edge;
    }
    return fitted;
}

} // namespace mainwin
