#include "windowdesignerdialogs.h"

#include "windowprompter.h"

#include <QDir>

namespace mainwin {

printing::ReportPrompter &WindowDesignerDialogs::prompter()
{
    return m_prompter;
}

QString WindowDesignerDialogs::chooseTemplateFile(const QString &folder)
{
    // Templates keep the extension "fr3".
    return m_prompter.chooseSaveFile(folder.isEmpty() ? m_documentFolder : folder, QStringLiteral("fr3"));
}

QString WindowDesignerDialogs::choosePictureFile(const QString &folder)
{
    // The picture dialog opens beside the file named, so name the folder itself.
    return m_prompter.choosePicture(QDir(folder.isEmpty() ? m_documentFolder : folder).filePath(QStringLiteral(".")));
}

std::optional<QColor> WindowDesignerDialogs::chooseColor(const QColor &initial)
{
    return m_prompter.chooseColor(initial);
}

} // namespace mainwin
