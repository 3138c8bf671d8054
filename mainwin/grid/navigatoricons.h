#pragma once

#include "navigatorbuttons.h"

#include <QColor>
#include <QIcon>

namespace mainwin {

// Plain drawn pictures for the navigator buttons: bars and triangles for the
// moves, plus and minus, a check mark, a cross, a pencil and a circular arrow.
QIcon navigatorIcon(NavigatorButton button, const QColor &color);

} // namespace mainwin
