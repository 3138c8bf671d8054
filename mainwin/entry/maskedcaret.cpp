#include "maskedcaret.h"

#include <QEvent>
#include <QLineEdit>

namespace mainwin {
namespace {

QChar blankOf(const QLineEdit &masked)
{
    const QString mask = masked.inputMask();
    const qsizetype separator = mask.lastIndexOf(u';');
    return separator >= 0 && separator + 1 < mask.size() ? mask.at(separator + 1) : QChar(u' ');
}

class MaskedCaretFilter : public QObject {
public:
    explicit MaskedCaretFilter(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        // The press has placed the caret by now; a drag or double click selects, and stays.
        if (event->type() == QEvent::MouseButtonRelease && !m_edit->hasSelectedText()) {
            const int blank = firstBlankPosition(*m_edit);
            if (m_edit->cursorPosition() > blank)
                m_edit->setCursorPosition(blank);
        }
        return false;
    }

private:
    QLineEdit *m_edit;
};

} // namespace

int firstBlankPosition(const QLineEdit &masked)
{
    const QString shown = masked.displayText();
    const qsizetype blank = masked.inputMask().isEmpty() ? -1 : shown.indexOf(blankOf(masked));
    return int(blank >= 0 ? blank : shown.size());
}

void keepCaretOffTheBlanks(QLineEdit *masked)
{
    masked->installEventFilter(new MaskedCaretFilter(masked));
}

} // namespace mainwin
