#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace guisupport {

// Shows a cursor over the whole program for as long as it lives, however the
// scope is left: the busy cursor during long work, the normal one over a
// dialog shown in the middle of it.
class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape = Qt::WaitCursor) { QGuiApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor &) = delete;
    OverrideCursor &operator=(const OverrideCursor &) = delete;
};

// Takes the cursor shown over the program away for as long as it lives and
// puts it back after: for a question in the middle of long work, when the
// question must find no cursor set at all.
class OverrideCursorPause {
public:
    OverrideCursorPause()
    {
        if (const QCursor *shown = QGuiApplication::overrideCursor()) {
            m_paused = *shown;
            m_active = true;
            QGuiApplication::restoreOverrideCursor();
        }
    }
    ~OverrideCursorPause()
    {
        if (m_active)
            QGuiApplication::setOverrideCursor(m_paused);
    }
    OverrideCursorPause(const OverrideCursorPause &) = delete;
    OverrideCursorPause &operator=(const OverrideCursorPause &) = delete;

private:
    QCursor m_paused;
    bool m_active = false;
};

} // namespace guisupport
