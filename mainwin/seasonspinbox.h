#pragma once

#include <QSpinBox>

namespace mainwin {

// The New Year the window looks at, shown as 「2027年（令和9年）」; the arrows
// step a year, and typing a western year chooses it.
class SeasonSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit SeasonSpinBox(QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;
};

} // namespace mainwin
