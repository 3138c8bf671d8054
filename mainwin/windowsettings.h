#pragma once

#include <QRect>
#include <QString>

namespace store {
class AppSettings;
}

namespace mainwin {

// The main window's font and place, as kept in the settings between runs.
struct WindowFontSetting {
    QString name = QStringLiteral("Yu Gothic UI");
    int pointSize = 11;

    static WindowFontSetting load(const store::AppSettings &settings);
    void save(store::AppSettings &settings) const;
};

struct WindowPositionSetting {
    bool isSave = false;
    // Left, top, width and height; applied unchecked, even off the screen.
    QRect geometry{10, 10, 800, 600};

    static WindowPositionSetting load(const store::AppSettings &settings);
    // Always writes IsSave; the place only when it is to be kept, so an older
    // place stays stored while the box is cleared.
    void save(store::AppSettings &settings) const;
};

} // namespace mainwin
