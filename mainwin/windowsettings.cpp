/*
 * Reads and writes the window's font and place under two settings sections, and enlarges a
 * designed size to suit a wider font. Each load starts from a default-constructed struct and hands
 * its fields to the settings as fallbacks, so the defaults are kept in one place, the header.
 */
#include "windowsettings.h"

#include "store/appsettings.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace mainwin {

namespace {
const QString kFont = QStringLiteral("Font");
const QString kPosition = QStringLiteral("Position");
} // namespace

WindowFontSetting WindowFontSetting::load(const store::AppSettings &settings)
{
    WindowFontSetting font;
    font.name = settings.readString(kFont, QStringLiteral("FontName"), font.name);
    font.pointSize = settings.readInt(kFont, QStringLiteral("FontSize"), font.pointSize);
    return font;
}

void WindowFontSetting::save(store::AppSettings &settings) const
{
    settings.writeString(kFont, QStringLiteral("FontName"), name);
    settings.writeInt(kFont, QStringLiteral("FontSize"), pointSize);
}

WindowPositionSetting WindowPositionSetting::load(const store::AppSettings &settings)
{
    WindowPositionSetting position;
    position.isSave = settings.readBool(kPosition, QStringLiteral("IsSave"), false);
    // The fallback applies key by key, so a place stored only in part is completed from these
    // defaults.
    const QRect d = position.geometry;
    position.geometry = QRect(settings.readInt(kPosition, QStringLiteral("Left"), d.left()),
                              settings.readInt(kPosition, QStringLiteral("Top"), d.top()),
                              settings.readInt(kPosition, QStringLiteral("Width"), d.width()),
                              settings.readInt(kPosition, QStringLiteral("Height"), d.height()));
    return position;
}

void WindowPositionSetting::save(store::AppSettings &settings) const
{
    settings.writeBool(kPosition, QStringLiteral("IsSave"), isSave);
    if (!isSave)
        return;
    settings.writeInt(kPosition, QStringLiteral("Top"), geometry.top());
    settings.writeInt(kPosition, QStringLiteral("Left"), geometry.left());
    settings.writeInt(kPosition, QStringLiteral("Width"), geometry.width());
    settings.writeInt(kPosition, QStringLiteral("Height"), geometry.height());
}

QSize sizeForFont(const QSize &designed, const QFontMetrics &metrics, const QSize &contentsNeed)
{
    // A full-width character 20 pixels wide gives 20 / 15 = 1.33, so 800 x 600 grows to 1067 x
    // 800; one of 12 pixels leaves the scale at 1.0, so nothing shrinks.
    const double scale = std::max(1.0, metrics.horizontalAdvance(QChar(u'\u3042')) / 15.0);
    const QSize grown(int(std::lround(designed.width() * scale)), int(std::lround(designed.height() * scale)));
    // Width and height are raised separately: 1067 x 800 with a need of 900 x 850 gives 1067 x
    // 850.
    return grown.expandedTo(contentsNeed);
}

} // namespace mainwin
