/*
 * Declares the desktop implementation of WindowPrompter, whose overrides show dialogs or hand out
 * progress objects. Two setters supply beforehand what the dialogs draw on: the window they belong
 * to and the folder that the report preview is given.
 */
#pragma once

#include "windowprompter.h"
#include "guisupport/messageboxes.h"

namespace mainwin {

// Asks the person at the desktop, through Qt's message boxes and dialogs:
// the questions both programs ask come from the shared base, the window's
// own ones are here.
class MessageBoxPrompter : public guisupport::MessageBoxPrompterFor<WindowPrompter> {
public:
    MessageBoxPrompter();

    // Hands the window to the base class instead of keeping a second pointer here.
    void setParentWindow(QWidget *window) override { setParentWidget(window); }
    void setDocumentFolder(const QString &folder) override { m_documentFolder = folder; }

    EmptyAddressAnswer askAboutEmptyAddresses(const QString &text) override;
    std::optional<store::Sender> editSender(const store::Sender &current) override;
    // Returns the index into items, or std::nullopt when none was chosen; 0 is a valid answer.
    std::optional<qsizetype> chooseFromList(const QString &title, const QString &text,
                                            const QStringList &items) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;
    void about(const QString &text) override;
    void openUrl(const QUrl &url) override;
    void message(const QString &text) override;
    QString chooseSaveFile(const QString &folder, const QString &defaultSuffix) override;
    std::unique_ptr<store::Progress> beginWork(const QString &text, int total) override;
    std::unique_ptr<store::Progress> beginImportWork(const QString &text, int total) override;
    QString chooseImportFile(const QString &folder) override;
    void showPreview(printing::ReportPreview &preview) override;
    std::optional<QString> chooseReportFile(const QString &folder) override;
    std::unique_ptr<store::Progress> beginProgress(const QString &label) override;
    QString choosePicture(const QString &lastChosen) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    void designReport(QDialog &designer) override;

private:
    // Empty until setDocumentFolder is called; showPreview passes it on, so the folder has to be
    // set before a preview opens.
    QString m_documentFolder;
};

} // namespace mainwin
