#pragma once

#include "windowprompter.h"

#include <QPointer>
#include <QWidget>

namespace mainwin {

// Asks the person at the desktop, through Qt's message boxes and dialogs.
class MessageBoxPrompter : public WindowPrompter {
public:
    // Boxes are centred on this window once it is set.
    void setParentWindow(QWidget *window) { m_parent = window; }
    // Where the template and PDF dialogs start.
    void setDocumentFolder(const QString &folder) { m_documentFolder = folder; }

    void warning(const QString &text) override;
    bool confirmYesNo(const QString &text) override;
    bool confirmOkCancel(const QString &text) override;
    Answer confirmYesNoCancel(const QString &text) override;
    EmptyAddressAnswer askAboutEmptyAddresses(const QString &text) override;
    void information(const QString &text) override;
    void error(const QString &text) override;
    std::optional<store::Sender> editSender(const store::Sender &current) override;
    std::optional<qsizetype> chooseFromList(const QString &title, const QString &text,
                                            const QStringList &items) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;
    void about(const QString &text) override;
    void openUrl(const QUrl &url) override;
    void message(const QString &text) override;
    QString chooseSaveFile(const QString &folder, const QString &defaultSuffix) override;
    std::unique_ptr<WorkProgress> beginWork(const QString &text, int total) override;
    void showPreview(printing::ReportPreview &preview) override;
    std::optional<QString> chooseReportFile(const QString &folder) override;
    std::unique_ptr<printing::ProgressReporter> beginProgress(const QString &label) override;
    QString choosePicture(const QString &lastChosen) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    void designReport(QDialog &designer) override;

private:
    QPointer<QWidget> m_parent;
    QString m_documentFolder;
};

} // namespace mainwin
