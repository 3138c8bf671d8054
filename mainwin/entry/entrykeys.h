#pragma once

#include <Qt>

class QWidget;

namespace mainwin {

// How a control of the card treats Enter and its neighbours.
enum class KeyClass {
    ReturnAware, // R: Enter, Shift+Enter, Shift+Up, Shift+Down move the focus
    KeyDownNext, // K: Enter moves the focus on and still reaches the control
    Memo,        // M: Enter starts a new line, Tab leaves
};

// What a return-aware text edit does with its text when entered by keyboard or
// program: the card's edits put the caret at the end, the photo notes field
// selects everything.
enum class EntryText { CaretAtEnd, SelectAll };

// Gives an existing control its key class (see EntryKeyMove and KeyDownNext).
// A return-aware text edit also gets the entry rule. A memo must be a
// QPlainTextEdit or QTextEdit. Calling again replaces the R or K class.
void installEntryKeys(QWidget *control, KeyClass keyClass, EntryText entryText = EntryText::CaretAtEnd);

// Where a key sends the focus from a return-aware control. Only Shift is looked
// at: Ctrl+Enter acts as Enter, and Up and Down without Shift are left alone.
enum class EntryKeyMove { None, Next, Previous };
EntryKeyMove returnAwareMove(int key, Qt::KeyboardModifiers modifiers);

// The Enter handler of the K controls: on Enter, whatever the modifiers, the
// focus moves to the next tab stop of the window, wrapping. The caller lets the
// key go on to the control.
void KeyDownNext(QWidget *sender, int key, Qt::KeyboardModifiers shift);

} // namespace mainwin
