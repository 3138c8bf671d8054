#pragma once

#include <QDateEdit>

namespace mainwin {

// A date editor with a drop-down calendar that can also be empty: an empty
// date is null, never a made-up day. Delete or Backspace over the whole text
// empties it.
class NullableDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit NullableDateEdit(QWidget *parent = nullptr);

    // Null when empty.
    QDate value() const;
    void setValue(const QDate &date);
    bool isNull() const { return date() == minimumDate(); }

Q_SIGNALS:
    // The user changed the date (or emptied it); not sent for setValue().
    void valueEdited(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_settingValue = false;
};

} // namespace mainwin
