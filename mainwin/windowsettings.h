#pragma once

#include <QRect>
#include <QString>

class QFontMetrics;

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

// A size laid out for a 15-pixel Japanese UI font (as the grid's column
// widths are), grown in proportion for a font whose full-width characters
// are wider, and to at least what the contents need to show whole.
QSize sizeForFont(const QSize &designed, const QFontMetrics &metrics, const QSize &contentsNeed);

} // namespace mainwin
