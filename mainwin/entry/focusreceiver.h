#pragma once

#include <QWidget>

namespace mainwin {

// The widget that really gets the focus, key and input-method events for w:
// the end of its focus-proxy chain, or w itself.
inline QWidget *focusReceiver(QWidget *w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

// The one helper object of type T that an entry aid attached to w, if any.
template <typename T> T *attachedHelper(QWidget *w)
{
    for (QObject *child : w->children())
        if (auto *helper = dynamic_cast<T *>(child))
            return helper;
    return nullptr;
}

} // namespace mainwin
