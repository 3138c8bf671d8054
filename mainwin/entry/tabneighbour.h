#pragma once

class QWidget;

namespace mainwin {

enum class FocusDirection { Next, Previous };

// The control that Tab (Next) or Shift+Tab (Previous) would give the focus to
// from `from`: the neighbour in the window's focus chain that is a tab stop,
// enabled and shown, wrapping at the ends. Compound widgets (a date edit and
// its line edit) count once. Null when there is none other than `from`.
QWidget *tabNeighbour(QWidget *from, FocusDirection direction);

// Gives that neighbour the focus, as Tab or Shift+Tab would; false when there
// is none.
bool focusTabNeighbour(QWidget *from, FocusDirection direction);

} // namespace mainwin
