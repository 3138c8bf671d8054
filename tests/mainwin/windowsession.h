#pragma once

#include "store/dtmjushoroku.h"
#include "photos/formgazousize.h"
#include "mainwin/formjushoroku.h"
#include "mainwin/harunireassembly.h"
#include "printing/reportmodule.h"
#include "scriptedwindowprompter.h"

#include <QAbstractButton>
#include <QTest>
#include <functional>

// One start of Harunire as the program assembles it, on the profile the test
// has set, without the program's extras (no prefetch, no templates copied, no
// postal-code table built). The image-size dialog is answered by
// answerSizeDialog, which by default presses Cancel.
class WindowSession {
public:
    explicit WindowSession(const QString &argument = QString())
        : assembly(prompter, options(argument)), form(&assembly.window()), dataModule(&assembly.dataModule()),
          reports(assembly.reports()), gazouSize(assembly.sizeDialog())
    {
    }
    WindowSession(const WindowSession &) = delete;
    WindowSession &operator=(const WindowSession &) = delete;

    void show()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    store::Dataset &addresses() { return dataModule->DBTableJushoroku(); }

    // A named control; the test stops when it is missing.
    template <typename T = QWidget>
    T *find(const char *name) const
    {
        auto *found = form->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void click(const char *name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

    // Stores a record with these values through the address table.
    void addPerson(const QString &name, const QString &reading = QString(),
                   const QString &destination = QStringLiteral("自宅"))
    {
        store::Dataset &t = addresses();
        QVERIFY(t.append());
        t.setText(u"Simei", name);
        t.setText(u"Hurigana", reading);
        t.setText(u"Sohusaki", destination);
        QVERIFY(t.post());
    }

    // Works the shown dialog's controls; it must close the dialog.
    std::function<void(photos::TFormGazouSize &)> answerSizeDialog;
    int sizeDialogShown = 0;
    ScriptedWindowPrompter prompter;

private:
    mainwin::AssemblyOptions options(const QString &argument)
    {
        mainwin::AssemblyOptions options;
        options.firstArgument = argument;
        options.runSizeDialog = [this](photos::TFormGazouSize &dialog) {
            ++sizeDialogShown;
            dialog.show();
            if (answerSizeDialog)
                answerSizeDialog(dialog);
            else
                QTest::mouseClick(dialog.findChild<QAbstractButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
            return dialog.result();
        };
        return options;
    }

    mainwin::HarunireAssembly assembly;

public:
    mainwin::TFormJushoroku *const form;
    store::TDtmJushoroku *const dataModule;
    printing::ReportModule *const reports;
    photos::TFormGazouSize *const gazouSize;
};
