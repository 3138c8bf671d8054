#pragma once

#include "dtmjushoroku.h"
#include "formjushoroku.h"
#include "reportmodule.h"
#include "scriptedwindowprompter.h"

#include <QAbstractButton>
#include <QTest>
#include <memory>

// One start of Harunire as the program makes it: the window first, then the
// data module (on the profile the test has set), torn down in the other order.
class WindowSession {
public:
    explicit WindowSession(const QString &argument = QString())
    {
        form = std::make_unique<mainwin::TFormJushoroku>(prompter);
        dataModule = std::make_unique<store::TDtmJushoroku>(prompter.messages, argument);
        form->setDataModule(dataModule.get());
        reports = std::make_unique<printing::ReportModule>(*dataModule);
        form->setReports(reports.get());
    }
    ~WindowSession()
    {
        reports.reset();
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
};
