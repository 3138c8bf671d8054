#include "nullabledateedit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace mainwin {

namespace {
// Stands for "no date"; shown as an empty box.
const QDate kEmpty(1752, 9, 14);
} // namespace

NullableDateEdit::NullableDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    setDate(kEmpty);
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate &) {
        if (!m_settingValue)
            Q_EMIT valueEdited(value());
    });
}

QDate NullableDateEdit::value() const
{
    return isNull() ? QDate() : date();
}

void NullableDateEdit::setValue(const QDate &date)
{
    m_settingValue = true;
    setDate(date.isValid() ? date : kEmpty);
    m_settingValue = false;
}

void NullableDateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erase && (lineEdit()->selectedText() == lineEdit()->text() || isNull())) {
        if (!isNull())
            setDate(kEmpty); // through dateChanged, as an edit
        event->accept();
        return;
    }
    if (isNull() && !event->text().isEmpty() && event->text().front().isDigit()) {
        // Typing into an empty box starts from today rather than from the empty marker.
        setDate(QDate::currentDate());
        lineEdit()->selectAll();
    }
    QDateEdit::keyPressEvent(event);
}

void NullableDateEdit::mousePressEvent(QMouseEvent *event)
{
    if (isNull()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    QDateEdit::mousePressEvent(event);
}

} // namespace mainwin
