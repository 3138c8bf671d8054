#pragma once

#include "tests/support/scriptedprompter.h"
#include "tests/support/scriptedreportprompter.h"
#include "mainwin/windowprompter.h"

#include <QDialog>
#include <QList>
#include <QTest>
#include <functional>

// The window's dialogs answered from a script.
class ScriptedWindowPrompter : public ScriptedReportPrompterFor<mainwin::WindowPrompter> {
public:
    std::optional<QFont> fontAnswer;
    QList<QUrl> openedUrls;
    QStringList aboutTexts;

    std::optional<QFont> chooseFont(const QFont &) override { return fontAnswer; }
    // The sender shown each time 「差出人の設定」 opens; senderAnswer is what OK gives.
    QList<store::Sender> sendersShown;
    std::optional<store::Sender> senderAnswer; // nothing: the user cancels
    std::optional<store::Sender> editSender(const store::Sender &current) override
    {
        sendersShown << current;
        return senderAnswer;
    }
    void about(const QString &text) override { aboutTexts << text; }
    void openUrl(const QUrl &url) override { openedUrls << url; }
    // Called as each message is shown, to look at the window behind it.
    std::function<void(const QString &)> onMessage;
    void message(const QString &text) override
    {
        messages.messages.append({QStringLiteral("message"), text});
        if (onMessage)
            onMessage(text);
    }
    QString chooseSaveFile(const QString &folder, const QString &suffix) override
    {
        saveDialogs << qMakePair(folder, suffix);
        return saveFileAnswer;
    }

    QString choosePicture(const QString &lastChosen) override
    {
        pictureDialogs << lastChosen;
        return pictureAnswer;
    }

    std::optional<QColor> chooseColor(const QColor &initial) override
    {
        colorDialogs << initial;
        return colorAnswer;
    }
    // The designer is shown, not run modally: onDesigner works it and closes it.
    void designReport(QDialog &designer) override
    {
        ++designerRuns;
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        if (onDesigner)
            onDesigner(designer);
        else
            designer.reject();
    }

    // The import: the file chosen, and the mapping dialog shown (not run
    // modally) for onImportDialog to work and close; Cancel without it.
    QString importFileAnswer; // empty: the user cancels
    QStringList importDialogs; // the folder at each opening
    std::function<void(QDialog &)> onImportDialog;
    QString chooseImportFile(const QString &folder) override
    {
        importDialogs << folder;
        return importFileAnswer;
    }
    int runImportDialog(QDialog &dialog) override
    {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return QDialog::Rejected;
        if (onImportDialog)
            onImportDialog(dialog);
        else
            dialog.reject();
        return dialog.result();
    }

    std::optional<QColor> colorAnswer; // nothing: the user cancels
    QList<QColor> colorDialogs;
    std::function<void(QDialog &)> onDesigner;
    int designerRuns = 0;
    QString saveFileAnswer; // empty: the user cancels
    QString pictureAnswer;  // empty: the user cancels
    QStringList pictureDialogs; // the file chosen last, at each opening
    QList<QPair<QString, QString>> saveDialogs;

    // Long work: its text and total, and every step it reported; the user
    // stops it at the first report that reaches stopWorkAt (never when negative).
    struct Work {
        QString text;
        int total = 0;
        QList<int> advances;
    };
    QList<Work> works;
    int stopWorkAt = -1;

    std::unique_ptr<store::Progress> beginWork(const QString &text, int total) override
    {
        works.append({text, total, {}});
        return std::make_unique<Progress>(*this, int(works.size()) - 1);
    }

private:
    class Progress : public store::Progress {
    public:
        Progress(ScriptedWindowPrompter &owner, int work) : m_owner(owner), m_work(work) {}

    protected:
        bool doneChanged() override
        {
            m_owner.works[m_work].advances.append(done());
            return m_owner.stopWorkAt < 0 || done() < m_owner.stopWorkAt;
        }

    private:

    private:
        ScriptedWindowPrompter &m_owner;
        int m_work;
    };
};
