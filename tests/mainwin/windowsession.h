#pragma once

#include "store/dtmjushoroku.h"
#include "photos/formgazousize.h"
#include "mainwin/formjushoroku.h"
#include "printing/reportmodule.h"
#include "scriptedwindowprompter.h"

#include <QAbstractButton>
#include <QTest>
#include <functional>
#include <memory>

// One start of Harunire as the program makes it: the window first, then the
// data module (on the profile the test has set), then the image-size dialog,
// torn down in the other order. The dialog is answered by answerSizeDialog,
// which by default presses Cancel.
class WindowSession {
public:
    explicit WindowSession(const QString &argument = QString())
    {
        form = std::make_unique<mainwin::TFormJushoroku>(prompter);
        dataModule = std::make_unique<store::TDtmJushoroku>(prompter.messages, argument);
        form->setDataModule(dataModule.get());
        reports = std::make_unique<printing::ReportModule>(*dataModule);
        form->setReports(reports.get());
        gazouSize = std::make_unique<photos::TFormGazouSize>(form.get());
        gazouSize->setModalRunner([this](photos::TFormGazouSize &dialog) {
            ++sizeDialogShown;
            dialog.show();
            if (answerSizeDialog)
                answerSizeDialog(dialog);
            else
                QTest::mouseClick(dialog.findChild<QAbstractButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
            return dialog.result();
        });
        form->setImageSizeDialog(gazouSize.get());
    }
    ~WindowSession()
    {
        reports.reset();
        gazouSize.reset();
        dataModule.reset();
        form.reset();
    }
    WindowSession(const WindowSession &) = delete;
    WindowSession &operator=(const WindowSession &) = delete;

    void show()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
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

    ScriptedWindowPrompter prompter;
    std::unique_ptr<mainwin::TFormJushoroku> form;
    std::unique_ptr<store::TDtmJushoroku> dataModule;
    std::unique_ptr<printing::ReportModule> reports;
    std::unique_ptr<photos::TFormGazouSize> gazouSize;
    // Works the shown dialog's controls; it must close the dialog.
    std::function<void(photos::TFormGazouSize &)> answerSizeDialog;
    int sizeDialogShown = 0;
};
