#pragma once

#include "printing/reportprompter.h"
#include "store/sendersettings.h"
#include "store/progress.h"

#include <QColor>
#include <QFont>
#include <QUrl>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace mainwin {

// The prompting interface of the main window: the store's questions and
// messages, the printing's preview and file dialog, plus the window's own
// modal dialogs and the desktop hand-off.
class WindowPrompter : public printing::ReportPrompter {
public:
    // The font dialog; nothing when the user cancels.
    virtual std::optional<QFont> chooseFont(const QFont &initial) = 0;
    // A box with the program's name, version and authorship.
    virtual void about(const QString &text) = 0;
    // Hands a page to the desktop's browser.
    virtual void openUrl(const QUrl &url) = 0;
    // A plain box with the program's title, an OK button and no icon.
    virtual void message(const QString &text) = 0;
    // The save dialog, starting in a folder; the suffix is added to a name
    // typed without one. Empty when the user cancels.
    virtual QString chooseSaveFile(const QString &folder, const QString &defaultSuffix) = 0;
    // The open dialog for a photo (JPEG files, or any file), starting beside
    // the file chosen last. Empty when the user cancels.
    virtual QString choosePicture(const QString &lastChosen) = 0;
    // The colour dialog; nothing when the user cancels.
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
    // 「差出人の設定」 over the sender as stored; nothing when the user cancels.
    virtual std::optional<store::Sender> editSender(const store::Sender &current) = 0;
    // Runs the template designer modally; returns when it is closed.
    virtual void designReport(QDialog &designer) = 0;
    // Progress of work of total steps: a dialog with the text and a cancel
    // button that shows once the work has run about half a second, and closes
    // when the returned object goes. Null: nobody watches.
    virtual std::unique_ptr<store::Progress> beginWork(const QString &text, int total)
    {
        Q_UNUSED(text);
        Q_UNUSED(total);
        return nullptr;
    }
    // The same for an import, whose button says 中止: stopping writes nothing.
    virtual std::unique_ptr<store::Progress> beginImportWork(const QString &text, int total)
    {
        return beginWork(text, total);
    }
    // The open dialog for a file of addresses (*.csv *.txt *.vcf), starting
    // in a folder. Empty when the user cancels.
    virtual QString chooseImportFile(const QString &folder)
    {
        Q_UNUSED(folder);
        return QString();
    }
    // Runs the import's mapping and preview dialog modally; its result.
    virtual int runImportDialog(QDialog &dialog);
    // The window that dialogs are centred on, once it exists.
    virtual void setParentWindow(QWidget *window) { Q_UNUSED(window); }
    // Where the template and PDF dialogs start, once the book is open.
    virtual void setDocumentFolder(const QString &folder) { Q_UNUSED(folder); }
};

} // namespace mainwin
