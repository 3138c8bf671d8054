#pragma once

#include <QString>

namespace mainwin {

// The program's title, as plain message boxes and the window caption use it.
inline QString applicationTitle()
{
    return QStringLiteral("ハルニレ");
}

} // namespace mainwin
