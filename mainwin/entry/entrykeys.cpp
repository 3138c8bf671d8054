/*
 * Moves the keyboard focus between controls on Enter and Shift+arrow through an event filter on
 * the widget that receives the key events. installEntryKeys finds that widget, gives return-aware
 * text edits their entry rule and installs the filter, or changes the class of the one already
 * there. On a key press the filter calls KeyDownNext or asks returnAwareMove for a direction, and
 * both paths end in focusTabNeighbour. Memos only get Tab set to leave them.
 */
#include "entrykeys.h"

#include "entrycaret.h"
#include "focusreceiver.h"
#include "tabneighbour.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace mainwin {
namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Runs the R or K keys of one control. A key the control ignores travels on to
// its parents, so only keys pressed in the control itself are acted on.
class EntryKeyFilter : public QObject {
public:
    EntryKeyFilter(QWidget *control, KeyClass keyClass) : QObject(control), m_control(control), m_keyClass(keyClass)
    {
    }

    void setKeyClass(KeyClass keyClass) { m_keyClass = keyClass; }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_control->hasFocus())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_keyClass == KeyClass::KeyDownNext) {
            KeyDownNext(m_control, key->key(), key->modifiers());
            // False lets the control handle the Enter too, although the focus may already have
            // moved.
            return false;
        }
        switch (returnAwareMove(key->key(), key->modifiers())) {
        case EntryKeyMove::None:
            return false;
        case EntryKeyMove::Next:
            focusTabNeighbour(m_control, FocusDirection::Next);
            // Swallowed even when there is no other tab stop, so the control does not see the key.
            return true;
        case EntryKeyMove::Previous:
            focusTabNeighbour(m_control, FocusDirection::Previous);
            return true;
        }
        return false;
    }

private:
    QWidget *m_control;
    KeyClass m_keyClass;
};

bool isTextEdit(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
}

} // namespace

EntryKeyMove returnAwareMove(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // Enter has a meaning with and without Shift, the arrows only with it: Down alone gives None,
    // Shift+Down gives Next.
    if (isEnter(key))
        return shift ? EntryKeyMove::Previous : EntryKeyMove::Next;
    if (shift && key == Qt::Key_Up)
        return EntryKeyMove::Previous;
    if (shift && key == Qt::Key_Down)
        return EntryKeyMove::Next;
    return EntryKeyMove::None;
}

void KeyDownNext(QWidget *sender, int key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift); // Shift+Enter moves forward too
    if (isEnter(key))
        focusTabNeighbour(sender, FocusDirection::Next);
}

void installEntryKeys(QWidget *control, KeyClass keyClass, EntryText entryText)
{
    // Key events arrive at the end of the focus-proxy chain, so a filter on the outer control
    // would miss them.
    QWidget *receiver = focusReceiver(control);
    switch (keyClass) {
    case KeyClass::ReturnAware:
        if (isTextEdit(receiver)) {
            if (entryText == EntryText::CaretAtEnd)
                putCaretAtEndOnEntry(receiver);
            else
                selectAllOnEntry(receiver);
        }
        [[fallthrough]];
    case KeyClass::KeyDownNext:
        // A new filter is a child of the receiver and is deleted with it.
        if (auto *filter = attachedHelper<EntryKeyFilter>(receiver))
            filter->setKeyClass(keyClass);
        else
            receiver->installEventFilter(new EntryKeyFilter(receiver, keyClass));
        break;
    case KeyClass::Memo:
        if (auto *plain = qobject_cast<QPlainTextEdit *>(receiver))
            plain->setTabChangesFocus(true);
        else if (auto *rich = qobject_cast<QTextEdit *>(receiver))
            rich->setTabChangesFocus(true);
        break;
    }
}

} // namespace mainwin
