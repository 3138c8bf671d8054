#pragma once

#include "readingcapture.h"

#include <QLineEdit>
#include <QPointer>

namespace mainwin {

// A name edit that writes the reading of what is committed through the input
// method into its reading field (plKanaDBEdit1 into DBEditHurigana,
// plKanaDBEdit2 into DBEditKaishaHurigana). The reading is converted by the
// reading field's input mode and put in at its caret; the reading field then
// emits textEdited, as if typed, so its binding stores it. A disabled or
// read-only reading field is left alone. The edit itself is in hiragana mode.
class KanaLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit KanaLineEdit(QWidget *parent = nullptr);

    // Null stops the capture. The reading field's caret also goes to its end
    // whenever it gets the focus by keyboard or program.
    void setReadingTarget(QLineEdit *target);
    QLineEdit *readingTarget() const { return m_target; }

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void writeReading(const QString &reading);

    ReadingCapture m_capture;
    QPointer<QLineEdit> m_target;
};

} // namespace mainwin
