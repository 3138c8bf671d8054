#pragma once

#include <QString>

namespace mainwin {

// The folder the photo file dialog opens in: the folder of the file chosen
// last while it is there, else the user's Pictures folder when there is one,
// else the home folder. Always a folder that exists: given one that does not,
// the file dialog would type its name into the name box.
QString pictureDialogFolder(const QString &lastChosen);

} // namespace mainwin
