/*
 * Carries one import from the choice of a file to its closing message. The dialog edits its own
 * copy of the source and writes no addresses; runImport does that after the dialog is accepted. An
 * ImportError from any step ends in one warning.
 */
#include "importcommand.h"

#include "importdialog.h"
#include "windowprompter.h"
#include "guisupport/overridecursor.h"
#include "importing/addressimport.h"
#include "importing/importerror.h"
#include "photos/formgazousize.h"
#include "store/dtmjushoroku.h"

namespace mainwin {

void importAddresses(WindowPrompter &prompter, store::TDtmJushoroku &book, QWidget *parent,
                     const std::function<void()> &imported)
{
    if (book.readOnly() || book.DBTableJushoroku().isReadOnly()) {
        prompter.warning(book.readOnlyMessage());
        return;
    }
    const QString path = prompter.chooseImportFile(book.DocDir());
    if (path.isEmpty())
        return;
    try {
        importing::ImportSource source = importing::inspectFile(path);
        // From here on only dialog.source() counts: the local was moved from, and the user may
        // have changed encoding, delimiter or mapping.
        ImportDialog dialog(book, std::move(source), prompter, parent);
        if (prompter.runImportDialog(dialog) != QDialog::Accepted)
            return;
        // Remembered before the import runs, so a cancelled import keeps the mapping too.
        if (dialog.source().kind == importing::FileKind::Csv)
            importing::rememberMapping(dialog.source().header, dialog.source().mapping);
        importing::ImportOptions options;
        options.duplicates = dialog.duplicatePolicy();
        options.photoWidth = photos::TFormGazouSize::savedWidth();
        // Declared outside the block, whose end removes the progress and the wait cursor before a
        // message appears.
        importing::ImportResult result;
        {
            const guisupport::OverrideCursor busy(Qt::WaitCursor);
            const std::unique_ptr<store::Progress> progress =
                prompter.beginImportWork(QStringLiteral("住所を読み込んでいます…"), 1000);
            result = importing::runImport(book, dialog.source(), options, progress.get());
        }
        // Runs after a cancelled import as well, but not after an ImportError; it must be
        // callable.
        imported();
        if (result.cancelled)
            prompter.message(QStringLiteral("読み込みを中止しました。住所録は変わっていません。"));
        else
            prompter.message(importing::importSummary(result.counts));
    } catch (const importing::ImportError &e) {
        prompter.warning(e.message() + QStringLiteral("\n住所録は変わっていません。"));
    }
}

} // namespace mainwin
