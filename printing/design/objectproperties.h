#pragma once

#include "designdocument.h"

#include <QVariant>
#include <utility>
#include <vector>

// What the property panel shows and edits, described once here so that the
// panel stays a thin list of editors: each property has a key, a label, a
// kind of editor, and a getter and setter on plain values.
namespace printing {

enum class PropertyKind {
    Text,       // one line (QString)
    Expression, // a text with field expressions, several lines, with the field picker (QString)
    Length,     // millimetres (double)
    Number,     // a plain number with a unit (double)
    Integer,    // (int)
    Bool,       // (bool)
    Choice,     // one of choices (QString value)
    Font,       // a font family (QString)
    Color,      // (QColor); transparent for none where allowsNone
    LengthList, // millimetres separated by blanks (QString)
    File,       // a picture file, relative to the template's folder (QString)
};

struct PropertyInfo {
    QString key;
    QString label;
    PropertyKind kind = PropertyKind::Text;
    double minimum = 0;
    double maximum = 1000;
    double step = 1;
    int decimals = 1;
    QString suffix;
    std::vector<std::pair<QString, QString>> choices; // value, label
    bool allowsNone = false;
    QString toolTip;

    // Typing and spinning merge into one step to undo; a click does not.
    bool mergesEdits() const;
};

// What kind of object it is, for people.
QString objectKindLabel(const ReportObject &object);

std::vector<PropertyInfo> objectProperties(const ReportObject &object);
// Null for a key the object does not have.
QVariant objectProperty(const ReportObject &object, const QString &key);
// The object with the property set. A value that does not fit (not a
// number, a list with a word that is no length) leaves the object as it is.
ReportObject withObjectProperty(const ReportObject &object, const QString &key, const QVariant &value);

std::vector<PropertyInfo> settingsProperties(const ReportSettings &settings);
QVariant settingsProperty(const ReportSettings &settings, const QString &key);
ReportSettings withSettingsProperty(const ReportSettings &settings, const QString &key, const QVariant &value);

// Paper sizes by name, as they stand upright.
struct PaperSize {
    const char *key;
    QString label;
    QSizeF size;
};
const std::vector<PaperSize> &paperSizes();
// The key of the paper of that size, or "custom".
QString paperKeyOf(const PageSetup &page);

// The label sheet a template gets when it is turned into one: on A4, the
// common 12-label sheet (2 × 6 labels of 83.8 × 42.3 mm); else one label
// filling the printable area.
LabelSheet defaultLabelSheet(const PageSetup &page);

} // namespace printing
