#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace mainwin {

// Controls carry their help context number in this property.
inline constexpr const char *kHelpContextProperty = "helpContext";
inline constexpr int kWindowHelpContext = 4;
// The design buttons of the print page and the designer window.
inline constexpr int kDesignerHelpContext = 28;
// The print page's buttons that print with a template the user chooses.
inline constexpr int kChooseTemplateHelpContext = 29;

void setHelpContext(QWidget *widget, int context);
// The context of the widget, or of the nearest enclosing widget that has one.
int helpContextOf(const QWidget *widget);
// The user guide, opened at the section of the context.
QUrl helpUrl(int context);
// Where the user guide lies: installed beside the program, or in the source tree.
QString helpFilePath();

} // namespace mainwin
