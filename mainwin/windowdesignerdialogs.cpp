/*
 * Answers the designer's file, picture and colour requests by passing them to the window's
 * prompter, with the document folder standing in when the caller names no folder.
 */
#include "windowdesignerdialogs.h"

#include "printing/templatefilename.h"
#include "windowprompter.h"

#include <QDir>
#include <QFileInfo>

namespace mainwin {

printing::ReportPrompter &WindowDesignerDialogs::prompter()
{
    return m_prompter;
}

QString WindowDesignerDialogs::chooseTemplateFile(const QString &folder)
{
    const QString chosen = m_prompter.chooseSaveFile(folder.isEmpty() ? m_documentFolder : folder, printing::kTemplateSuffix);
    // Existence is tested on the name the dialog returned; after a cancel that name is empty and
    // counts as not existing.
    return printing::templateFileName(chosen, QFileInfo::exists(chosen));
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
