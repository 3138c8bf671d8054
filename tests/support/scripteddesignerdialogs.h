#pragma once

#include "printing/design/designerdialogs.h"
#include "scriptedreportprompter.h"

#include <QStringList>

// The designer's dialogs answered from a script; its messages and previews
// are recorded by a scripted report prompter.
struct ScriptedDesignerDialogs : printing::DesignerDialogs {
    ScriptedReportPrompter reportPrompter;
    QString templateFileAnswer; // empty: the save dialog is cancelled
    QString pictureFileAnswer;
    std::optional<QColor> colorAnswer;
    QStringList templateFolders;
    QStringList pictureFolders;

    printing::ReportPrompter &prompter() override { return reportPrompter; }
    QString chooseTemplateFile(const QString &folder) override
    {
        templateFolders << folder;
        return templateFileAnswer;
    }
    QString choosePictureFile(const QString &folder) override
    {
        pictureFolders << folder;
        return pictureFileAnswer;
    }
    std::optional<QColor> chooseColor(const QColor &) override { return colorAnswer; }
};
