#include "messageboxprompter.h"

#include "apptitle.h"
#include "choicelistdialog.h"
#include "senderdialog.h"
#include "picturedialogfolder.h"
#include "printing/gui/previewdialogs.h"
#include "printing/reportpreview.h"
#include "printing/gui/reportpreviewdialog.h"
#include "printing/templatefilename.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

namespace mainwin {

namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    QString text;
};

int ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
        std::initializer_list<ButtonSpec> buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    for (const ButtonSpec &spec : buttons) {
        box.addButton(spec.button);
        if (!spec.text.isEmpty())
            box.button(spec.button)->setText(spec.text);
    }
    box.setDefaultButton(defaultButton);
    // Long work may have set the busy cursor; a question wants the normal one.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = box.exec();
    QApplication::restoreOverrideCursor();
    return result;
}

// A progress dialog over the window. Until it shows, the window still
// repaints now and then, taking no input meanwhile; once shown, the dialog
// holds the input and lets the window repaint as it moves on.
class DialogProgress : public WorkProgress {
public:
    DialogProgress(QWidget *parent, const QString &text, int total)
        : m_dialog(text, QStringLiteral("キャンセル"), 0, total, parent)
    {
        m_dialog.setObjectName(QStringLiteral("WorkProgressDialog"));
        m_dialog.setWindowTitle(applicationTitle());
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.setValue(0);
        m_sinceEvents.start();
    }

    bool advance(int done) override
    {
        m_dialog.setValue(done);
        // Also at the end: what follows (the file put in place) takes a while.
        if (m_sinceEvents.elapsed() >= 25 || done >= m_dialog.maximum()) {
            QApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
            m_sinceEvents.restart();
        }
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_sinceEvents;
};

// The file kinds a save dialog offers, by the extension it adds; none: every file.
QStringList saveDialogFilters(const QString &suffix)
{
    if (suffix == printing::kTemplateSuffix)
        return printing::templateFileFilters();
    return {};
}

const QString kYes = QStringLiteral("はい(&Y)");
const QString kNo = QStringLiteral("いいえ(&N)");
const QString kCancel = QStringLiteral("キャンセル");

} // namespace

void MessageBoxPrompter::warning(const QString &text)
{
    ask(m_parent, QMessageBox::Warning, QStringLiteral("警告"), text, {{QMessageBox::Ok, QString()}}, QMessageBox::Ok);
}

bool MessageBoxPrompter::confirmYesNo(const QString &text)
{
    return ask(m_parent, QMessageBox::Question, QStringLiteral("確認"), text,
               {{QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}}, QMessageBox::Yes) == QMessageBox::Yes;
}

bool MessageBoxPrompter::confirmOkCancel(const QString &text)
{
    return ask(m_parent, QMessageBox::Question, QStringLiteral("確認"), text,
               {{QMessageBox::Ok, QString()}, {QMessageBox::Cancel, kCancel}}, QMessageBox::Ok) == QMessageBox::Ok;
}

store::Prompter::Answer MessageBoxPrompter::confirmYesNoCancel(const QString &text)
{
    const int result = ask(m_parent, QMessageBox::Question, QStringLiteral("確認"), text,
                           {{QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}, {QMessageBox::Cancel, kCancel}},
                           QMessageBox::Yes);
    if (result == QMessageBox::Yes)
        return Answer::Yes;
    if (result == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}

printing::ReportPrompter::EmptyAddressAnswer MessageBoxPrompter::askAboutEmptyAddresses(const QString &text)
{
    // Leaving them out is what the user wants nearly always: it is the default.
    const int result = ask(m_parent, QMessageBox::Question, QStringLiteral("確認"), text,
                           {{QMessageBox::Yes, QStringLiteral("除いて印刷")},
                            {QMessageBox::No, QStringLiteral("そのまま印刷")},
                            {QMessageBox::Cancel, QStringLiteral("中止")}},
                           QMessageBox::Yes);
    if (result == QMessageBox::Yes)
        return EmptyAddressAnswer::LeaveOut;
    if (result == QMessageBox::No)
        return EmptyAddressAnswer::PrintAnyway;
    return EmptyAddressAnswer::Cancel;
}

void MessageBoxPrompter::information(const QString &text)
{
    ask(m_parent, QMessageBox::Information, QStringLiteral("情報"), text, {{QMessageBox::Ok, QString()}},
        QMessageBox::Ok);
}

void MessageBoxPrompter::error(const QString &text)
{
    ask(m_parent, QMessageBox::Critical, applicationTitle(), store::errorBoxText(text), {{QMessageBox::Ok, QString()}},
        QMessageBox::Ok);
}

std::optional<qsizetype> MessageBoxPrompter::chooseFromList(const QString &title, const QString &text,
                                                            const QStringList &items)
{
    ChoiceListDialog dialog(title, text, items, m_parent);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog.exec();
    QApplication::restoreOverrideCursor();
    const qsizetype row = dialog.chosenRow();
    if (row < 0)
        return std::nullopt;
    return row;
}

std::optional<store::Sender> MessageBoxPrompter::editSender(const store::Sender &current)
{
    SenderDialog dialog(current, m_parent);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    QApplication::restoreOverrideCursor();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return dialog.sender();
}

std::optional<QFont> MessageBoxPrompter::chooseFont(const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, m_parent, QStringLiteral("フォント"));
    if (!ok)
        return std::nullopt;
    return font;
}

void MessageBoxPrompter::about(const QString &text)
{
    QMessageBox::about(m_parent, QStringLiteral("バージョン情報"), text);
}

void MessageBoxPrompter::message(const QString &text)
{
    ask(m_parent, QMessageBox::NoIcon, applicationTitle(), text, {{QMessageBox::Ok, QString()}}, QMessageBox::Ok);
}

std::unique_ptr<WorkProgress> MessageBoxPrompter::beginWork(const QString &text, int total)
{
    return std::make_unique<DialogProgress>(m_parent, text, total);
}

QString MessageBoxPrompter::chooseSaveFile(const QString &folder, const QString &defaultSuffix)
{
    QFileDialog dialog(m_parent, QStringLiteral("名前を付けて保存"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (const QStringList filters = saveDialogFilters(defaultSuffix); !filters.isEmpty())
        dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void MessageBoxPrompter::showPreview(printing::ReportPreview &preview)
{
    printing::SystemPreviewDialogs dialogs(m_parent, *this, m_documentFolder);
    printing::ReportPreviewDialog dialog(preview, dialogs, m_parent);
    dialogs.setParent(&dialog);
    dialog.showAsReportAsks();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog.exec();
    QApplication::restoreOverrideCursor();
}

std::optional<QString> MessageBoxPrompter::chooseReportFile(const QString &folder)
{
    // Any file may be chosen, and a name that does not exist yet typed.
    QFileDialog dialog(m_parent, QStringLiteral("レポートファイルを開く"), folder);
    dialog.setObjectName(QStringLiteral("OpenDialogFr3"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(printing::templateFileFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::unique_ptr<printing::ProgressReporter> MessageBoxPrompter::beginProgress(const QString &label)
{
    return printing::progressDialog(m_parent, label);
}

QString MessageBoxPrompter::choosePicture(const QString &lastChosen)
{
    QFileDialog dialog(m_parent, QStringLiteral("ファイルを開く"), pictureDialogFolder(lastChosen));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Every file is "*" here: "*.*" would pass over names without a dot.
    dialog.setNameFilters({QStringLiteral("JPEG イメージファイル (*.jpg)"), QStringLiteral("JPEG イメージファイル (*.jpeg)"),
                           QStringLiteral("すべてのファイル (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> MessageBoxPrompter::chooseColor(const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, m_parent, QStringLiteral("色の選択"));
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void MessageBoxPrompter::designReport(QDialog &designer)
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    designer.exec();
    QApplication::restoreOverrideCursor();
}

void MessageBoxPrompter::openUrl(const QUrl &url)
{
    if (!QDesktopServices::openUrl(url))
        warning(QStringLiteral("ヘルプを開けませんでした。\n%1").arg(url.toString()));
}

} // namespace mainwin
