#pragma once

#include "mainwin/grid/datelineedit.h"

#include <QDate>

namespace mainwin {

// A bound date box that can also be empty: an empty box is a null date, never
// a made-up day. The date is typed as yyyy/MM/dd (with or without the slashes
// and leading zeros) or picked from the drop-down calendar; while the box is
// not being edited it shows the date in its display format.
class NullableDateEdit : public DateLineEdit {
    Q_OBJECT

public:
    explicit NullableDateEdit(QWidget *parent = nullptr);

    // Null when empty.
    QDate value() const { return m_value; }
    void setValue(const QDate &date);
    bool isNull() const { return !m_value.isValid(); }

    // How the date shows while the box is not being edited (QDate format, Japanese names).
    void setDisplayFormat(const QString &format);

    // Wide enough for any date in either form and for the empty box's hint,
    // beside the calendar button, in the box's current font.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user changed the date (or emptied it); not sent for setValue().
    void valueEdited(const QDate &date);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Takes the typed text when it is a date or blank; leaves the value otherwise.
    void takeTypedText();
    // Puts back the value's text when what was typed is no date.
    void settle();
    void showValue();

    QDate m_value;
    QString m_displayFormat;
};

} // namespace mainwin
