#include "previewdialogs.h"

#include "store/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace printing {

namespace {

class DialogProgress : public ProgressReporter {
public:
    DialogProgress(QWidget *parent, const QString &label) : m_dialog(label, QStringLiteral("キャンセル"), 0, 0, parent)
    {
        m_dialog.setWindowTitle(QStringLiteral("印刷"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(400);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
    }
    bool step(int done, int total) override
    {
        if (m_dialog.maximum() != total)
            m_dialog.setMaximum(total);
        m_dialog.setLabelText(QStringLiteral("%1 / %2").arg(done).arg(total));
        m_dialog.setValue(done); // lets the cancel button be pressed
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

std::unique_ptr<ProgressReporter> progressDialog(QWidget *parent, const QString &label)
{
    return std::make_unique<DialogProgress>(parent, label);
}

SystemPreviewDialogs::SystemPreviewDialogs(QWidget *parent, store::Prompter &messages, QString pdfFolder)
    : m_parent(parent), m_messages(messages), m_pdfFolder(std::move(pdfFolder))
{
}

QString SystemPreviewDialogs::choosePdfFile(const QString &suggestedName)
{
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

std::unique_ptr<ProgressReporter> SystemPreviewDialogs::beginProgress(const QString &label)
{
    return progressDialog(m_parent, label);
}

void SystemPreviewDialogs::error(const QString &text)
{
    m_messages.error(text);
}

} // namespace printing
