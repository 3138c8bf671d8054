/*
 * Keeps a date purely as the text of a line edit, with a calendar popup as a second way to fill
 * it. Reading parses the current text and setting formats into it, so no separate date value can
 * drift from what is shown. The button and the keys lead to showCalendar, and a choice there comes
 * back through pick, which rewrites the text and then signals.
 */
#include "datelineedit.h"

#include "datetext.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace mainwin {

DateLineEdit::DateLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("DateDropDown"));
    drop->setToolTip(QStringLiteral("カレンダー"));
    connect(drop, &QAction::triggered, this, &DateLineEdit::showCalendar);
}

std::optional<QVariant> DateLineEdit::dateValue() const
{
    return parseDateText(text());
}

void DateLineEdit::setDateValue(const QVariant &value)
{
    setText(dateText(value));
}

QCalendarWidget *DateLineEdit::calendar() const
{
    return m_calendar;
}

void DateLineEdit::showCalendar()
{
    // Built on first use, so calendar() returns null until then. The popup is a child of this edit
    // and is destroyed with it.
    if (!m_popup) {
        // A top-level popup: it must not be clipped by the grid cell it drops from.
        m_popup = new QWidget(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("DateCalendarPopup"));
        auto *layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("DateCalendar"));
        m_calendar->setGridVisible(true);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateLineEdit::pick);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateLineEdit::pick);
    }
    // Blank and unreadable text both end as an invalid date here, so the calendar opens on today.
    const QDate typed = dateValue().value_or(QVariant()).toDate();
    const QDate shown = typed.isValid() ? typed : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateLineEdit::pick(const QDate &date)
{
    // The text must be set before datePicked goes out, because a receiver reads the date back from
    // it.
    setText(dateText(date));
    if (m_popup)
        m_popup->hide();
    setFocus(Qt::PopupFocusReason);
    Q_EMIT datePicked();
}

void DateLineEdit::keyPressEvent(QKeyEvent *event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (altDown || event->key() == Qt::Key_F4) {
        showCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace mainwin
