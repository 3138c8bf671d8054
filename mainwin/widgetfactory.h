#pragma once

#include <QString>

class QCheckBox;
class QGridLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace mainwin {

class NullableDateEdit;

// Small constructors for the named controls of the pages, so each page reads
// as its list of controls.

// Labels, most buttons, the selection bar and the status bar keep this font
// whatever the window font becomes.
void giveOwnFont(QWidget *widget, int pixelSize = 15);

QLabel *fieldLabel(const QString &caption);
// Makes each field label of the grid the buddy of the entry field beside it
// (the next cell, or the first field in a row layout there), so screen
// readers name the field after its label.
void labelFieldsOf(QGridLayout *grid);
QLineEdit *namedEdit(const char *objectName);
// Three digits, a hyphen, four digits; an underscore for each digit not typed.
QLineEdit *postalCodeEdit(const char *objectName);
QPlainTextEdit *namedMemo(const char *objectName);
QComboBox *namedCombo(const char *objectName, const QStringList &items, bool editable);
QCheckBox *namedCheckBox(const char *objectName, const QString &caption);
NullableDateEdit *namedDateEdit(const char *objectName);
// A button that the Tab key skips; "\n" in the caption breaks the line.
QPushButton *commandButton(const char *objectName, const QString &caption, bool tabStop = true);

} // namespace mainwin
