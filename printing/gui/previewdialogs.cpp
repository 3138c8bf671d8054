/*
 * Opens Qt's file, print and page setup dialogs for the preview and reports back what the user
 * decided, while progress and errors go to the application's own helpers. The printer passed in
 * carries the settings: the dialogs work on it directly, and only acceptance or cancelling is
 * returned.
 */
#include "previewdialogs.h"

#include "guisupport/progressdialog.h"
#include "store/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace printing {

std::unique_ptr<store::Progress> progressDialog(QWidget *parent, const QString &label)
{
    guisupport::ProgressDialogLook look;
    look.title = QStringLiteral("印刷");
    look.text = label;
    look.showAfterMs = 400;
    look.countInText = true;
    return guisupport::progressDialog(parent, look);
}

// The prompter is held by reference and must outlive this object; the parent is a QPointer, so a
// window already destroyed becomes a null parent.
SystemPreviewDialogs::SystemPreviewDialogs(QWidget *parent, store::Prompter &messages, QString pdfFolder)
    : m_parent(parent), m_messages(messages), m_pdfFolder(std::move(pdfFolder))
{
}

QString SystemPreviewDialogs::choosePdfFile(const QString &suggestedName)
{
    // Starts in the PDF folder with the name filled in; the default suffix turns a typed "card"
    // into "card.pdf".
    QFileDialog dialog(m_parent, QStringLiteral("PDFファイルに保存"), QDir(m_pdfFolder).filePath(suggestedName),
                       QStringLiteral("PDFファイル (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool SystemPreviewDialogs::setUpPrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

bool SystemPreviewDialogs::pageSetup(QPrinter &printer)
{
    QPageSetupDialog dialog(&printer, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<store::Progress> SystemPreviewDialogs::beginProgress(const QString &label)
{
    return progressDialog(m_parent, label);
}

void SystemPreviewDialogs::error(const QString &text)
{
    m_messages.error(text);
}

} // namespace printing
