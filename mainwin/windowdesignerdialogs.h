#pragma once

#include "printing/design/designerdialogs.h"

#include <QString>

namespace mainwin {

class WindowPrompter;

// The designer's dialogs through the window's prompter, so the window's
// tests answer them like every other dialog.
class WindowDesignerDialogs : public printing::DesignerDialogs {
public:
    WindowDesignerDialogs(WindowPrompter &prompter, QString documentFolder)
        : m_prompter(prompter), m_documentFolder(std::move(documentFolder))
    {
    }

    printing::ReportPrompter &prompter() override;
    QString chooseTemplateFile(const QString &folder) override;
    QString choosePictureFile(const QString &folder) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;

private:
    WindowPrompter &m_prompter;
    QString m_documentFolder;
};

} // namespace mainwin
