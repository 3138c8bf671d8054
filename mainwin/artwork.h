#pragma once

#include <QIcon>
#include <QPixmap>

namespace mainwin {

// The window icon: an elm leaf.
QIcon applicationIcon();
// The word "Version" drawn as a picture, for the flat version button.
QPixmap versionPicture(int width, int height);

} // namespace mainwin
