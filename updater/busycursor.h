#pragma once

#include <QGuiApplication>

namespace yorimichi {

// Shows the busy cursor for as long as it lives, however the scope is left.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The normal cursor again for as long as it lives, inside a BusyCursor's
// scope: for a question in the middle of a run.
class BusyCursorPause {
public:
    BusyCursorPause() { QGuiApplication::restoreOverrideCursor(); }
    ~BusyCursorPause() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    BusyCursorPause(const BusyCursorPause &) = delete;
    BusyCursorPause &operator=(const BusyCursorPause &) = delete;
};

} // namespace yorimichi
