#pragma once

#include "printing/preparedreport.h"
#include "printing/reportpreview.h"
#include "printing/reportprompter.h"
#include "scriptedprompter.h"

#include <QList>
#include <functional>
#include <optional>

// What the printing's dialogs would have shown, recorded, and their answers
// from a script: the preview keeps a copy of the prepared pages.
struct RecordedPrinting {
    QList<printing::PreparedReport> previews;
    std::function<void(printing::ReportPreview &)> onPreview; // runs while the preview would be up
    QList<std::optional<QString>> fileAnswers; // taken from the front; cancel when empty
    QStringList fileDialogFolders;
    QStringList progressLabels;
    int progressSteps = 0;
    int cancelProgressAfter = -1; // steps; -1 never
    QStringList emptyAddressQuestions;
    // Taken from the front; printed as they are when empty.
    QList<printing::ReportPrompter::EmptyAddressAnswer> emptyAddressAnswers;

    void showPreview(printing::ReportPreview &preview)
    {
        previews.append(preview.report());
        if (onPreview)
            onPreview(preview);
    }
    printing::ReportPrompter::EmptyAddressAnswer askAboutEmptyAddresses(const QString &text)
    {
        emptyAddressQuestions << text;
        return emptyAddressAnswers.isEmpty() ? printing::ReportPrompter::EmptyAddressAnswer::PrintAnyway
                                             : emptyAddressAnswers.takeFirst();
    }
    std::optional<QString> chooseReportFile(const QString &folder)
    {
        fileDialogFolders << folder;
        return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
    }
    std::unique_ptr<store::Progress> beginProgress(const QString &label)
    {
        progressLabels << label;
        return std::make_unique<Reporter>(*this);
    }

private:
    struct Reporter : store::Progress {
        explicit Reporter(RecordedPrinting &r) : recorded(r) {}
        bool doneChanged() override
        {
            ++recorded.progressSteps;
            return recorded.cancelProgressAfter < 0 || recorded.progressSteps < recorded.cancelProgressAfter;
        }
        RecordedPrinting &recorded;
    };
};

// A report prompter, or any prompter built on it (Interface), answered from
// scripts: messages and questions by a ScriptedPrompter, the printing's dialogs
// by a RecordedPrinting.
template <typename Interface>
class ScriptedReportPrompterFor : public Interface {
public:
    using Answer = store::Prompter::Answer;

    ScriptedPrompter messages;
    RecordedPrinting printing;

    void warning(const QString &text) override { messages.warning(text); }
    bool confirmYesNo(const QString &text) override { return messages.confirmYesNo(text); }
    bool confirmOkCancel(const QString &text) override { return messages.confirmOkCancel(text); }
    Answer confirmYesNoCancel(const QString &text) override { return messages.confirmYesNoCancel(text); }
    void information(const QString &text) override { messages.information(text); }
    void error(const QString &text) override { messages.error(text); }
    std::optional<qsizetype> chooseFromList(const QString &title, const QString &text, const QStringList &items) override
    {
        return messages.chooseFromList(title, text, items);
    }
    void showPreview(printing::ReportPreview &preview) override { printing.showPreview(preview); }
    printing::ReportPrompter::EmptyAddressAnswer askAboutEmptyAddresses(const QString &text) override
    {
        return printing.askAboutEmptyAddresses(text);
    }
    std::optional<QString> chooseReportFile(const QString &folder) override { return printing.chooseReportFile(folder); }
    std::unique_ptr<store::Progress> beginProgress(const QString &label) override
    {
        return printing.beginProgress(label);
    }
};

using ScriptedReportPrompter = ScriptedReportPrompterFor<printing::ReportPrompter>;
