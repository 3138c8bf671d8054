#pragma once

class QLineEdit;

namespace mainwin {

// Where typing continues in a box with an input mask: at its first blank, or
// after the last character when none is left.
int firstBlankPosition(const QLineEdit &masked);

// Whether nothing has been typed into a masked box: it shows only its blanks
// and separators.
bool holdsNoInput(const QLineEdit &masked);

// A click past the first blank of a masked box (anywhere in a box that is
// still blank) puts the caret on that blank, so digits land in order.
// Whenever the box holds no input, the caret stands on its first blank.
// Keyboard entry is handled by the entry caret, which knows masks too.
void keepCaretOffTheBlanks(QLineEdit *masked);

} // namespace mainwin
