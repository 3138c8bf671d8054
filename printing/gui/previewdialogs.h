#pragma once

#include "printing/progress.h"

#include <QPointer>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace store {
class Prompter;
}

namespace printing {

// The dialogs the preview opens, behind an interface so that a test can
// answer them.
class PreviewDialogs {
public:
    virtual ~PreviewDialogs() = default;
    // The save dialog for a PDF file; empty when cancelled.
    virtual QString choosePdfFile(const QString &suggestedName) = 0;
    // The system print dialog (CUPS printers); false when cancelled.
    virtual bool setUpPrinter(QPrinter &printer) = 0;
    // The system page setup dialog; false when cancelled.
    virtual bool pageSetup(QPrinter &printer) = 0;
    virtual std::unique_ptr<store::Progress> beginProgress(const QString &label) = 0;
    // A failure, with the system's text.
    virtual void error(const QString &text) = 0;
};

// A progress dialog with a cancel button, shown once the work takes a moment.
std::unique_ptr<store::Progress> progressDialog(QWidget *parent, const QString &label);

// Qt's own dialogs, over a window.
class SystemPreviewDialogs : public PreviewDialogs {
public:
    SystemPreviewDialogs(QWidget *parent, store::Prompter &messages, QString pdfFolder);
    void setParent(QWidget *parent) { m_parent = parent; }

    QString choosePdfFile(const QString &suggestedName) override;
    bool setUpPrinter(QPrinter &printer) override;
    bool pageSetup(QPrinter &printer) override;
    std::unique_ptr<store::Progress> beginProgress(const QString &label) override;
    void error(const QString &text) override;

private:
    QPointer<QWidget> m_parent;
    store::Prompter &m_messages;
    QString m_pdfFolder;
};

} // namespace printing
