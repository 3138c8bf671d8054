#include "maskedcaret.h"

#include <QEvent>
#include <QLineEdit>

#include <algorithm>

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

bool holdsNoInput(const QLineEdit &masked)
{
    // text() leaves out the blanks, so only the separators remain.
    const QString text = masked.text();
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

int firstBlankPosition(const QLineEdit &masked)
{
    const QString shown = masked.displayText();
    const qsizetype blank = masked.inputMask().isEmpty() ? -1 : shown.indexOf(blankOf(masked));
    return int(blank >= 0 ? blank : shown.size());
}

void keepCaretOffTheBlanks(QLineEdit *masked)
{
    auto *filter = new MaskedCaretFilter(masked);
    masked->installEventFilter(filter);
    // However the box came to be empty (BackSpace, a cleared selection, the
    // bound field shown again), the caret must not stay past its first blank,
    // where a mask takes no more input.
    const auto settle = [masked] {
        if (!masked->hasSelectedText() && holdsNoInput(*masked) && masked->cursorPosition() != firstBlankPosition(*masked))
            masked->setCursorPosition(firstBlankPosition(*masked));
    };
    QObject::connect(masked, &QLineEdit::cursorPositionChanged, filter, settle);
    QObject::connect(masked, &QLineEdit::textChanged, filter, settle);
}

} // namespace mainwin
