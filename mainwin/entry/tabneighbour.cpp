/*
 * Walks the focus chain from the widget that takes the focus for the starting control until a
 * candidate passes takesTabFocus, and can give that one the focus.
 */
#include "tabneighbour.h"

#include "focusreceiver.h"

namespace mainwin {
namespace {

bool takesTabFocus(QWidget *candidate, QWidget *window, QWidget *current, FocusDirection direction)
{
    QWidget *receiver = focusReceiver(candidate);
    // Walking into a compound from the wrong side would land on its inner part
    // and bounce back: take the compound where its receiver leads.
    const bool composite = receiver != candidate
        && (direction == FocusDirection::Next ? receiver->isAncestorOf(candidate) : candidate->isAncestorOf(receiver));
    // A receiver equal to current is another part of the starting control. TabFocus is 1, so
    // StrongFocus (11) passes and ClickFocus (2) does not.
    return !composite && receiver != current && candidate->window() == window && candidate->isEnabled()
        && receiver->isEnabled() && (receiver->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
        && candidate->isVisibleTo(window);
}

} // namespace

QWidget *tabNeighbour(QWidget *from, FocusDirection direction)
{
    QWidget *current = focusReceiver(from);
    QWidget *window = current->window();
    auto step = [direction](QWidget *w) {
        return direction == FocusDirection::Next ? w->nextInFocusChain() : w->previousInFocusChain();
    };
    // The chain is a ring: coming back to current ends the search, and the same ring makes it
    // wrap.
    for (QWidget *candidate = step(current); candidate && candidate != current; candidate = step(candidate))
        if (takesTabFocus(candidate, window, current, direction))
            return candidate;
    return nullptr;
}

bool focusTabNeighbour(QWidget *from, FocusDirection direction)
{
    QWidget *neighbour = tabNeighbour(from, direction);
    if (!neighbour)
        return false;
    // The reason tells the neighbour that it was entered by keyboard; a line edit selects its text
    // on it.
    neighbour->setFocus(direction == FocusDirection::Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace mainwin
