#include "inputmode.h"

#include "focusreceiver.h"
#include "texttools/kanamapping.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QVariant>

namespace mainwin {
namespace {

const char *const InputModeProperty = "harunireInputMode";

// Keeps a field's input mode where Qt alone would not: answers "input method
// off" to the platform even after the widget re-enabled it itself (QLineEdit
// does on setReadOnly), and turns kana arriving in a katakana field into
// full-width katakana.
class InputModeFilter : public QObject {
public:
    InputModeFilter(QWidget *field, InputMode mode) : QObject(field), m_mode(mode) {}

    void setMode(InputMode mode) { m_mode = mode; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::InputMethodQuery:
            if (m_mode == InputMode::Off)
                return answerInputMethodOff(watched, static_cast<QInputMethodQueryEvent *>(event));
            break;
        case QEvent::InputMethod:
            if (m_mode == InputMode::Katakana)
                toKatakana(static_cast<QInputMethodEvent *>(event));
            break;
        case QEvent::KeyPress:
            if (m_mode == InputMode::Katakana)
                return resendAsKatakana(watched, static_cast<QKeyEvent *>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool answerInputMethodOff(QObject *watched, QInputMethodQueryEvent *query)
    {
        if (!(query->queries() & Qt::ImEnabled))
            return false;
        watched->event(query); // the other queries as the widget answers them
        query->setValue(Qt::ImEnabled, false);
        return true;
    }

    static void toKatakana(QInputMethodEvent *event)
    {
        const QString converted = texttools::kanaToFullWidthKatakana(event->commitString());
        if (converted != event->commitString())
            event->setCommitString(converted, event->replacementStart(), event->replacementLength());
    }

    // A key event's text cannot be changed, so the converted key is sent in its
    // place; its text converts to itself, so it passes here unchanged.
    static bool resendAsKatakana(QObject *watched, QKeyEvent *event)
    {
        const QString converted = texttools::kanaToFullWidthKatakana(event->text());
        if (converted == event->text())
            return false;
        QKeyEvent replacement(event->type(), event->key(), event->modifiers(), converted, event->isAutoRepeat(),
                              static_cast<quint16>(event->count()));
        QCoreApplication::sendEvent(watched, &replacement);
        event->setAccepted(replacement.isAccepted());
        return true;
    }

    InputMode m_mode;
};

} // namespace

void setInputMode(QWidget *field, InputMode mode)
{
    QWidget *receiver = focusReceiver(field);
    field->setProperty(InputModeProperty, static_cast<int>(mode));
    if (receiver != field)
        receiver->setProperty(InputModeProperty, static_cast<int>(mode));

    InputModeFilter *filter = attachedHelper<InputModeFilter>(receiver);
    const bool needsFilter = mode == InputMode::Off || mode == InputMode::Katakana;
    if (needsFilter && !filter) {
        filter = new InputModeFilter(receiver, mode);
        receiver->installEventFilter(filter);
    } else if (filter && !needsFilter) {
        delete filter; // also uninstalls it
        filter = nullptr;
    }
    if (filter)
        filter->setMode(mode);

    if (mode != InputMode::None) {
        const bool enabled = mode != InputMode::Off;
        for (QWidget *w = field; w; w = w->focusProxy())
            w->setAttribute(Qt::WA_InputMethodEnabled, enabled);
    }
}

InputMode inputModeOf(const QWidget *field)
{
    const QVariant mode = field->property(InputModeProperty);
    return mode.isValid() ? static_cast<InputMode>(mode.toInt()) : InputMode::None;
}

} // namespace mainwin
