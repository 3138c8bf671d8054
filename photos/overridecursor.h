#pragma once

#include <QGuiApplication>

namespace photos {

// Shows a cursor over the whole program for as long as it lives, however the
// scope is left: the busy cursor during long work, the normal one over a
// dialog shown in the middle of it.
class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor &) = delete;
    OverrideCursor &operator=(const OverrideCursor &) = delete;
};

} // namespace photos
