/*
 * Clicks real buttons whose handlers throw and looks at what reaches the user. There are two
 * places where an exception can end: the application object, which catches what leaves an
 * unguarded slot, and the guard that connectGuarded puts around one handler. Each has its own
 * ScriptedPrompter, which records boxes instead of showing them, so the tests can tell which of
 * the two reported an error. The last test checks the punctuation of the error text by itself.
 */
#include "mainwin/harunireapplication.h"
#include "tests/support/scriptedprompter.h"
#include "store/guardedhandler.h"
#include "store/storeerror.h"

#include <QPushButton>
#include <QTest>
#include <functional>
#include <stdexcept>

// An error nobody foresaw ends the handler that raised it and is shown in an
// error box; the program goes on.
class ApplicationTest : public QObject {
    Q_OBJECT

public:
    // Takes the same prompter that the application was given, so the tests see what the
    // application reports.
    explicit ApplicationTest(ScriptedPrompter &prompter) : m_prompter(prompter) {}

private Q_SLOTS:
    // The last resort, for a handler connected without a guard.
    void unforeseenErrorIsShownAndTheProgramGoesOn()
    {
        QPushButton button(QStringLiteral("x"));
        int after = 0;
        // Slots run in the order they were connected. This one throws first, which leaves the
        // signal before the counting slot gets its turn; that is why the count stays 0.
        connect(&button, &QPushButton::clicked, [] { throw store::StoreError(QStringLiteral("ディスクがいっぱいです")); });
        connect(&button, &QPushButton::clicked, [&after] { ++after; });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        // Exactly one box: nothing may have been reported earlier in the run, and the error may
        // not be reported twice.
        QCOMPARE(m_prompter.messages.size(), 1);
        QCOMPARE(m_prompter.messages[0].kind, QStringLiteral("error"));
        QCOMPARE(m_prompter.messages[0].text, QStringLiteral("ディスクがいっぱいです"));
        QCOMPARE(after, 0);
        QVERIFY(button.isVisible());
    }

    // A handler connected guarded ends in the guard's error box: the click's
    // other slots still run, and nothing is left for the application's last resort.
    void aGuardedHandlerStopsItsErrorBeforeTheEventDispatch()
    {
        // The application's prompter is shared by all tests and still holds the box of the test
        // before; the check that it stays empty would fail without this.
        m_prompter.clear();
        const struct {
            const char *label;
            std::function<void()> fail;
            QString shown;
        } cases[] = {
            {"store error", [] { throw store::StoreError(QStringLiteral("ディスクがいっぱいです")); },
             QStringLiteral("ディスクがいっぱいです")},
            {"other exception", [] { throw std::runtime_error("bad_alloc"); }, QStringLiteral("bad_alloc")},
        };
        for (const auto &c : cases) {
            // A fresh guard for each case, so its count starts at zero. It is declared before the
            // button and the receiver and outlives the connection that uses it.
            ScriptedPrompter guard;
            QPushButton button(QStringLiteral("x"));
            QObject receiver;
            int after = 0;
            store::connectGuarded(&button, &QPushButton::clicked, &receiver, c.fail, guard);
            connect(&button, &QPushButton::clicked, [&after] { ++after; });
            button.show();
            QTest::mouseClick(&button, Qt::LeftButton);
            QCOMPARE(guard.messages.size(), 1);
            QCOMPARE(guard.messages[0].kind, QStringLiteral("error"));
            QCOMPARE(guard.messages[0].text, c.shown);
            // The guarded handler was connected first, yet the second slot ran: the exception
            // never left the guarded call.
            QCOMPARE(after, 1);
            QVERIFY2(m_prompter.messages.isEmpty(), c.label);
        }
    }

    // A member function takes what it declares of the signal's arguments.
    void aGuardedMemberFunctionGetsTheSignalsArguments()
    {
        // Needs no Q_OBJECT, because a connection by member pointer does not look the slot up by
        // name.
        struct Receiver : QObject {
            QList<bool> heard;
            void toggled(bool on) { heard << on; }
        } receiver;
        ScriptedPrompter guard;
        QPushButton button(QStringLiteral("x"));
        // A plain button never emits toggled; it has to be checkable for the two clicks to give
        // true and then false.
        button.setCheckable(true);
        store::connectGuarded(&button, &QPushButton::toggled, &receiver, &Receiver::toggled, guard);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(receiver.heard, (QList<bool>{true, false}));
        QVERIFY(guard.messages.isEmpty());
    }

    void errorBoxAddsAFullStopAfterLetters()
    {
        // A full stop follows a letter or a digit, Japanese letters included. Text that already
        // ends in a full stop of either kind or in a bracket stays as it is, and an empty text
        // stays empty.
        QCOMPARE(store::errorBoxText(QStringLiteral("Disk full")), QStringLiteral("Disk full."));
        QCOMPARE(store::errorBoxText(QStringLiteral("失敗しました")), QStringLiteral("失敗しました."));
        QCOMPARE(store::errorBoxText(QStringLiteral("失敗しました。")), QStringLiteral("失敗しました。"));
        QCOMPARE(store::errorBoxText(QStringLiteral("error 42")), QStringLiteral("error 42."));
        QCOMPARE(store::errorBoxText(QStringLiteral("done.")), QStringLiteral("done."));
        QCOMPARE(store::errorBoxText(QStringLiteral("(x)")), QStringLiteral("(x)"));
        QCOMPARE(store::errorBoxText(QString()), QString());
    }

private:
    // Belongs to main, which keeps it alive for the whole run.
    ScriptedPrompter &m_prompter;
};

// Written out in place of the Qt Test macro because the tests need this application class, with
// its prompter set before the first click.
int main(int argc, char **argv)
{
    mainwin::HarunireApplication app(argc, argv);
    ScriptedPrompter prompter;
    app.setPrompter(&prompter);
    ApplicationTest test(prompter);
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
