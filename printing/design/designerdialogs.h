#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace printing {

class ReportPrompter;

// The dialogs the designer opens, behind an interface so that tests answer
// them: its messages and the preview go through the report prompter.
class DesignerDialogs {
public:
    virtual ~DesignerDialogs() = default;
    virtual ReportPrompter &prompter() = 0;
    // Save as: a template file name (".fr3" added to a name without a
    // suffix); empty when cancelled.
    virtual QString chooseTemplateFile(const QString &folder) = 0;
    // A picture file for a picture object; empty when cancelled.
    virtual QString choosePictureFile(const QString &folder) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
};

} // namespace printing
