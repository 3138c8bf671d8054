/*
 * Puts the program's questions to the user as modal dialogs over parentWindow() and translates the
 * outcome for the caller. Choosers left without a choice answer with std::nullopt or an empty
 * string, so callers test the result instead of Qt's dialog codes. Several methods hold an arrow
 * cursor override while their dialog runs, so that a wait cursor set by the work that asks does
 * not cover it. The progress methods differ: they return an object that the caller keeps while the
 * work goes on.
 */
#include "messageboxprompter.h"

#include "apptitle.h"
#include "choicelistdialog.h"
#include "senderdialog.h"
#include "picturedialogfolder.h"
#include "printing/gui/previewdialogs.h"
#include "printing/reportpreview.h"
#include "printing/gui/reportpreviewdialog.h"
#include "printing/templatefilename.h"
#include "guisupport/messageboxes.h"
#include "guisupport/overridecursor.h"
#include "guisupport/progressdialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace mainwin {

namespace {

// The file kinds a save dialog offers, by the extension it adds; none: every file.
QStringList saveDialogFilters(const QString &suffix)
{
    if (suffix == printing::kTemplateSuffix)
        return printing::templateFileFilters();
    return {};
}

} // namespace

MessageBoxPrompter::MessageBoxPrompter() : MessageBoxPrompterFor(applicationTitle()) {}

printing::ReportPrompter::EmptyAddressAnswer MessageBoxPrompter::askAboutEmptyAddresses(const QString &text)
{
    // Leaving them out is what the user wants nearly always: it is the default.
    const int result = guisupport::askWithMessageBox(parentWindow(), QMessageBox::Question, QStringLiteral("確認"), text,
                                                     {{QMessageBox::Yes, QStringLiteral("除いて印刷")},
                                                      {QMessageBox::No, QStringLiteral("そのまま印刷")},
                                                      {QMessageBox::Cancel, QStringLiteral("中止")}});
    if (result == QMessageBox::Yes)
        return EmptyAddressAnswer::LeaveOut;
    if (result == QMessageBox::No)
        return EmptyAddressAnswer::PrintAnyway;
    // Any result other than the two printing answers counts as Cancel, so printing needs an
    // explicit choice.
    return EmptyAddressAnswer::Cancel;
}

std::optional<qsizetype> MessageBoxPrompter::chooseFromList(const QString &title, const QString &text,
                                                            const QStringList &items)
{
    ChoiceListDialog dialog(title, text, items, parentWindow());
    {
        const guisupport::OverrideCursor normal(Qt::ArrowCursor);
        dialog.exec();
    }
    // chosenRow decides, not the result of exec. Row 0 is a real choice, so only a negative row
    // means that nothing was chosen.
    const qsizetype row = dialog.chosenRow();
    if (row < 0)
        return std::nullopt;
    return row;
}

std::optional<store::Sender> MessageBoxPrompter::editSender(const store::Sender &current)
{
    SenderDialog dialog(current, parentWindow());
    // The lambda runs at once; it limits the cursor override to exec and still lets result be
    // const. The dialog itself lives on, as sender() is read from it after it has closed.
    const int result = [&] {
        const guisupport::OverrideCursor normal(Qt::ArrowCursor);
        return dialog.exec();
    }();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return dialog.sender();
}

std::optional<QFont> MessageBoxPrompter::chooseFont(const QFont &initial)
{
    bool ok = false;
    // getFont returns a font on cancel too, so only ok tells whether the user chose one.
    const QFont font = QFontDialog::getFont(&ok, initial, parentWindow(), QStringLiteral("フォント"));
    if (!ok)
        return std::nullopt;
    return font;
}

void MessageBoxPrompter::about(const QString &text)
{
    QMessageBox::about(parentWindow(), QStringLiteral("バージョン情報"), text);
}

void MessageBoxPrompter::message(const QString &text)
{
    guisupport::askWithMessageBox(parentWindow(), QMessageBox::NoIcon, applicationTitle(), text,
                                  {{QMessageBox::Ok, QString()}});
}

namespace {

// Shown only when the work lasts, over the window, which keeps repainting.
std::unique_ptr<store::Progress> workProgress(QWidget *parent, const QString &text, int total, const char *objectName,
                                              const QString &cancelText)
{
    guisupport::ProgressDialogLook look;
    look.title = applicationTitle();
    look.text = text;
    look.objectName = QString::fromLatin1(objectName);
    look.showAfterMs = 500;
    look.letWindowRepaint = true;
    // An empty cancelText, as beginWork passes it, leaves the look's own default in place;
    // assigning it would overwrite that default with nothing.
    if (!cancelText.isEmpty())
        look.cancelText = cancelText;
    std::unique_ptr<store::Progress> progress = guisupport::progressDialog(parent, look);
    progress->setTotal(total);
    progress->setDone(0);
    return progress;
}

} // namespace

std::unique_ptr<store::Progress> MessageBoxPrompter::beginWork(const QString &text, int total)
{
    return workProgress(parentWindow(), text, total, "WorkProgressDialog", QString());
}

std::unique_ptr<store::Progress> MessageBoxPrompter::beginImportWork(const QString &text, int total)
{
    return workProgress(parentWindow(), text, total, "ImportProgressDialog", QStringLiteral("中止"));
}

QString MessageBoxPrompter::chooseImportFile(const QString &folder)
{
    QFileDialog dialog(parentWindow(), QStringLiteral("読み込むファイル"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("住所のファイル (*.csv *.txt *.vcf)"), QStringLiteral("すべてのファイル (*)")});
    // An accepted dialog with an empty selection is treated like a cancel, as constFirst must not
    // be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The default suffix is added to a typed name without an extension: "list" with the suffix csv
// becomes list.csv. Where saveDialogFilters has nothing for the suffix, the dialog's filters are
// left untouched.
QString MessageBoxPrompter::chooseSaveFile(const QString &folder, const QString &defaultSuffix)
{
    QFileDialog dialog(parentWindow(), QStringLiteral("名前を付けて保存"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (const QStringList filters = saveDialogFilters(defaultSuffix); !filters.isEmpty())
        dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The helper dialogs are created first because the preview dialog takes them in its constructor;
// they are then re-parented so that what they open belongs to the preview rather than to the main
// window. Being declared first, they are also destroyed after it.
void MessageBoxPrompter::showPreview(printing::ReportPreview &preview)
{
    printing::SystemPreviewDialogs dialogs(parentWindow(), *this, m_documentFolder);
    printing::ReportPreviewDialog dialog(preview, dialogs, parentWindow());
    dialogs.setParent(&dialog);
    dialog.showAsReportAsks();
    const guisupport::OverrideCursor normal(Qt::ArrowCursor);
    dialog.exec();
}

std::optional<QString> MessageBoxPrompter::chooseReportFile(const QString &folder)
{
    // Any file may be chosen, and a name that does not exist yet typed.
    QFileDialog dialog(parentWindow(), QStringLiteral("レポートファイルを開く"), folder);
    dialog.setObjectName(QStringLiteral("OpenDialogFr3"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(printing::templateFileFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::unique_ptr<store::Progress> MessageBoxPrompter::beginProgress(const QString &label)
{
    return printing::progressDialog(parentWindow(), label);
}

// The dialog opens with the first filter, *.jpg; files ending in .jpeg appear under the second or
// the last one.
QString MessageBoxPrompter::choosePicture(const QString &lastChosen)
{
    QFileDialog dialog(parentWindow(), QStringLiteral("ファイルを開く"), pictureDialogFolder(lastChosen));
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
    // Cancel yields an invalid colour; any valid one, black included, counts as chosen.
    const QColor chosen = QColorDialog::getColor(initial, parentWindow(), QStringLiteral("色の選択"));
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

// The caller keeps the designer and has to read any outcome from it, since the result of exec is
// dropped.
void MessageBoxPrompter::designReport(QDialog &designer)
{
    const guisupport::OverrideCursor normal(Qt::ArrowCursor);
    designer.exec();
}

void MessageBoxPrompter::openUrl(const QUrl &url)
{
    // openUrl returns false when the system could not be asked to open the address; true does not
    // prove that a page appeared.
    if (!QDesktopServices::openUrl(url))
        warning(QStringLiteral("ヘルプを開けませんでした。\n%1").arg(url.toString()));
}

} // namespace mainwin
