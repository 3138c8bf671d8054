/*
 * Picks a starting folder by testing candidates on disk at each call; the file chosen last may
 * itself be gone, since only its folder is checked.
 */
#include "picturedialogfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mainwin {

QString pictureDialogFolder(const QString &lastChosen)
{
    if (!lastChosen.isEmpty()) {
        const QString folder = QFileInfo(lastChosen).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

} // namespace mainwin
