#pragma once

#include "store/prompter.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace yorimichi {

class LinkLabel;

// Yorimichi's only window: instructions, the choice of KEN_ALL.CSV, and the run
// that rebuilds the postal-code table in the table directory.
class FormYorimichi : public QWidget {
    Q_OBJECT
public:
    // What the window needs from the desktop; tests put their own in.
    struct Environment {
        QString programDirectory;
        std::function<void(const QUrl &)> openUrl;
        // Asks for a file to open; an empty result means the user cancelled.
        std::function<QString(QWidget *parent, const QString &directory, const QString &filter)> chooseFile;

        static Environment system();
    };

    static const QString kDownloadPageUrl;
    static const QString kFileFilter;

    // tableDirectoryArgument: the first command-line argument, or empty.
    FormYorimichi(const QString &tableDirectoryArgument, store::Prompter &prompter, Environment environment,
                  QWidget *parent = nullptr);

    const QString &tableDirectory() const { return m_tableDirectory; }

private:
    void createControls();
    void arrangeTabOrder();

    void FormCreate(const QString &tableDirectoryArgument);
    void LMDFileOpenEdit1Change();
    void LMDFileOpenEdit1Browse();
    void BitBtnExecUpdateClick();
    void BitBtnCloseClick();
    void LabelZipUrlClick();
    void LabelZipUrlMouseMove();
    void LabelZipUrlMouseLeave();

    enum class RunEnd { Replaced, Kept, Failed };
    // Runs the import under the busy cursor; on failure, its text goes to failure.
    RunEnd runImport(QString &failure);

    store::Prompter &m_prompter;
    Environment m_environment;
    QString m_tableDirectory;

    QPlainTextEdit *Editor1 = nullptr;
    LinkLabel *LabelZipUrl = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *LMDFileOpenEdit1 = nullptr;
    QPushButton *ButtonBrowse = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *BitBtnExecUpdate = nullptr;
    QPushButton *BitBtnClose = nullptr;
};

} // namespace yorimichi
