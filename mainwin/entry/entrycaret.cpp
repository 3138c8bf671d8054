#include "entrycaret.h"

#include "focusreceiver.h"
#include "maskedcaret.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace mainwin {
namespace {

bool isEntryByKeyboardOrProgram(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default: // a click, or the window or a popup handing the focus back
        return false;
    }
}

enum class EntryCaret { AtEnd, SelectAll };

void selectAll(QWidget *textEdit)
{
    if (auto *line = qobject_cast<QLineEdit *>(textEdit))
        line->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(textEdit))
        plain->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(textEdit))
        rich->selectAll();
}

// The widget's own focus-in handling runs after this filter and may select the
// whole text, so the caret is placed once it is done: before the next key or
// input-method event reaches the edit, or when the event loop comes back,
// whichever is first. A click in between wins.
class EntryCaretFilter : public QObject {
public:
    EntryCaretFilter(QWidget *edit, EntryCaret caret) : QObject(edit), m_edit(edit), m_caret(caret) {}

    void setCaret(EntryCaret caret) { m_caret = caret; }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (isEntryByKeyboardOrProgram(static_cast<QFocusEvent *>(event)->reason())) {
                m_pending = true;
                QTimer::singleShot(0, this, &EntryCaretFilter::settle);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
            m_pending = false;
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            settle();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void settle()
    {
        if (!m_pending)
            return;
        m_pending = false;
        if (!m_edit->hasFocus())
            return;
        if (m_caret == EntryCaret::AtEnd)
            moveCaretToEnd(m_edit);
        else
            selectAll(m_edit);
    }

    QWidget *m_edit;
    EntryCaret m_caret;
    bool m_pending = false;
};

void installEntryCaret(QWidget *textEdit, EntryCaret caret)
{
    if (auto *filter = attachedHelper<EntryCaretFilter>(textEdit))
        filter->setCaret(caret);
    else
        textEdit->installEventFilter(new EntryCaretFilter(textEdit, caret));
}

} // namespace

void moveCaretToEnd(QWidget *textEdit)
{
    if (auto *line = qobject_cast<QLineEdit *>(textEdit)) {
        line->deselect();
        // In a masked box the end of what was typed is its first blank.
        if (line->inputMask().isEmpty())
            line->end(false);
        else
            line->setCursorPosition(firstBlankPosition(*line));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(textEdit)) {
        QTextCursor cursor = plain->textCursor();
        cursor.movePosition(QTextCursor::End);
        plain->setTextCursor(cursor);
    } else if (auto *rich = qobject_cast<QTextEdit *>(textEdit)) {
        QTextCursor cursor = rich->textCursor();
        cursor.movePosition(QTextCursor::End);
        rich->setTextCursor(cursor);
    }
}

void putCaretAtEndOnEntry(QWidget *textEdit)
{
    installEntryCaret(textEdit, EntryCaret::AtEnd);
}

void selectAllOnEntry(QWidget *textEdit)
{
    installEntryCaret(textEdit, EntryCaret::SelectAll);
}

} // namespace mainwin
