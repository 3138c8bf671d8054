/*
 * Passes each input-method event through the reading capture and inserts the resulting reading
 * into a second edit. Gaining the focus resets the capture, so kana from an earlier visit cannot
 * reach a later commit. Without a target the events are still fed, but nothing is written.
 */
#include "kanalineedit.h"

#include "entrycaret.h"
#include "inputmode.h"
#include "readinginsertion.h"

#include <QFocusEvent>
#include <QInputMethodEvent>

namespace mainwin {

KanaLineEdit::KanaLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMode(this, InputMode::Hiragana);
}

void KanaLineEdit::setReadingTarget(QLineEdit *target)
{
    m_target = target;
    if (target)
        putCaretAtEndOnEntry(target);
}

void KanaLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const ReadingStep step = m_capture.feed(*event);
    QLineEdit::inputMethodEvent(event);
    if (step.reading)
        writeReading(*step.reading);
    // Successive readings are appended in the order typed.
    if (step.compositionEnded && m_target)
        moveCaretToEnd(m_target);
}

void KanaLineEdit::focusInEvent(QFocusEvent *event)
{
    m_capture.reset();
    QLineEdit::focusInEvent(event);
    // The card's text edits do not select their text on entry.
    if (hasSelectedText() && event->reason() != Qt::MouseFocusReason) {
        deselect();
        end(false);
    }
}

void KanaLineEdit::writeReading(const QString &reading)
{
    if (!m_target || !m_target->isEnabled() || m_target->isReadOnly())
        return;
    const FieldText result =
        insertReading(m_target->text(), m_target->cursorPosition(), reading, inputModeOf(m_target));
    // An insertion that changes nothing must not count as an edit.
    if (result.text == m_target->text())
        return;
    // setText moves the caret to the end and does not emit textEdited, so caret and signal follow
    // by hand.
    m_target->setText(result.text);
    m_target->setCursorPosition(static_cast<int>(result.caret));
    Q_EMIT m_target->textEdited(result.text);
}

} // namespace mainwin
