#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <optional>

class QCalendarWidget;

namespace mainwin {

// A date entry that can also be empty: typed as yyyy/MM/dd, or picked from a
// calendar that drops down from the button at its right (or Alt+Down, F4).
// Emptying the text clears the date.
class DateLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DateLineEdit(QWidget *parent = nullptr);

    // A QDate, a null value when the text is blank, nothing when the text is no date.
    std::optional<QVariant> dateValue() const;
    void setDateValue(const QVariant &value);

    void showCalendar();
    QCalendarWidget *calendar() const;

Q_SIGNALS:
    // A date was picked in the calendar.
    void datePicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pick(const QDate &date);

    QPointer<QWidget> m_popup;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace mainwin
