/*
 * Makes a spin box show a full caption yet be typed into as a bare year: QSpinBox passes typed
 * text through validate and then valueFromText, and both read just the leading digits, so the
 * caption made by textFromValue reads back as its own year.
 */
#include "seasonspinbox.h"

#include "store/nengaseason.h"

#include <QRegularExpression>

namespace mainwin {

namespace {

// The western year the text begins with, or 0.
int leadingYear(const QString &text)
{
    static const QRegularExpression year(QStringLiteral("^\\s*(\\d{1,4})"));
    const QRegularExpressionMatch match = year.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

SeasonSpinBox::SeasonSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setRange(1900, 2200);
    setAccelerated(false);
}

QString SeasonSpinBox::textFromValue(int value) const
{
    return store::seasonCaption(value);
}

int SeasonSpinBox::valueFromText(const QString &text) const
{
    const int year = leadingYear(text);
    return year >= minimum() && year <= maximum() ? year : value();
}

QValidator::State SeasonSpinBox::validate(QString &text, int &) const
{
    const int year = leadingYear(text);
    if (year == 0)
        return text.trimmed().isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
    if (year >= minimum() && year <= maximum())
        return QValidator::Acceptable;
    // Too small but still short may grow: 202 can become 2027, while 1899 is refused.
    return year < minimum() && QString::number(year).size() < 4 ? QValidator::Intermediate : QValidator::Invalid;
}

} // namespace mainwin
