#include "nullabledateedit.h"

#include "mainwin/grid/datetext.h"

#include <QLocale>

#include <algorithm>

namespace mainwin {

namespace {
const QString kEditFormat = QStringLiteral("yyyy/MM/dd");
} // namespace

NullableDateEdit::NullableDateEdit(QWidget *parent) : DateLineEdit(parent), m_displayFormat(kEditFormat)
{
    connect(this, &QLineEdit::textEdited, this, &NullableDateEdit::takeTypedText);
    connect(this, &DateLineEdit::datePicked, this, &NullableDateEdit::takeTypedText);
    connect(this, &QLineEdit::editingFinished, this, &NullableDateEdit::settle);
}

void NullableDateEdit::setValue(const QDate &date)
{
    // The value the user is typing comes back from the record: keep the text as typed.
    if (date == m_value && hasFocus())
        return;
    m_value = date;
    showValue();
}

void NullableDateEdit::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    showValue();
    updateGeometry();
}

QSize NullableDateEdit::sizeHint() const
{
    // A line edit's own hint is room for 17 "x"; the widest text takes their place.
    const QFontMetrics metrics = fontMetrics();
    int widest = metrics.horizontalAdvance(placeholderText());
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QDate sunday(2000, 12, 24); // two-digit month and days, and every weekday's name
    for (int day = 0; day < 7; ++day) {
        const QDate date = sunday.addDays(day);
        widest = std::max({widest, metrics.horizontalAdvance(date.toString(kEditFormat)),
                           metrics.horizontalAdvance(japanese.toString(date, m_displayFormat))});
    }
    QSize hint = DateLineEdit::sizeHint();
    const int caret = 2;
    hint.setWidth(hint.width() - 17 * metrics.horizontalAdvance(u'x') + widest + caret);
    return hint;
}

QSize NullableDateEdit::minimumSizeHint() const
{
    return QSize(sizeHint().width(), DateLineEdit::minimumSizeHint().height());
}

void NullableDateEdit::takeTypedText()
{
    const std::optional<QVariant> typed = parseDateText(text());
    if (!typed)
        return;
    const QDate date = typed->toDate();
    if (date == m_value)
        return;
    m_value = date;
    Q_EMIT valueEdited(m_value);
}

void NullableDateEdit::settle()
{
    takeTypedText();
    showValue();
}

void NullableDateEdit::showValue()
{
    QString shown;
    if (m_value.isValid()) {
        const bool editing = hasFocus();
        shown = editing ? m_value.toString(kEditFormat)
                        : QLocale(QLocale::Japanese, QLocale::Japan).toString(m_value, m_displayFormat);
    }
    if (text() != shown)
        setText(shown);
}

void NullableDateEdit::focusInEvent(QFocusEvent *event)
{
    // The edit form first, so the entry aids place the caret in the text that is edited.
    showValue();
    DateLineEdit::focusInEvent(event);
}

void NullableDateEdit::focusOutEvent(QFocusEvent *event)
{
    DateLineEdit::focusOutEvent(event);
    settle();
}

} // namespace mainwin
