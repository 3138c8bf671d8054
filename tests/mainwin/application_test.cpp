#include "mainwin/harunireapplication.h"
#include "tests/support/scriptedprompter.h"
#include "store/storeerror.h"

#include <QPushButton>
#include <QTest>

// An error nobody foresaw ends the handler that raised it and is shown in an
// error box; the program goes on.
class ApplicationTest : public QObject {
    Q_OBJECT

public:
    explicit ApplicationTest(ScriptedPrompter &prompter) : m_prompter(prompter) {}

private Q_SLOTS:
    void unforeseenErrorIsShownAndTheProgramGoesOn()
    {
        QPushButton button(QStringLiteral("x"));
        int after = 0;
        connect(&button, &QPushButton::clicked, [] { throw store::StoreError(QStringLiteral("ディスクがいっぱいです")); });
        connect(&button, &QPushButton::clicked, [&after] { ++after; });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(m_prompter.messages.size(), 1);
        QCOMPARE(m_prompter.messages[0].kind, QStringLiteral("error"));
        QCOMPARE(m_prompter.messages[0].text, QStringLiteral("ディスクがいっぱいです"));
        QCOMPARE(after, 0);
        QVERIFY(button.isVisible());
    }

    void errorBoxAddsAFullStopAfterLetters()
    {
        QCOMPARE(store::errorBoxText(QStringLiteral("Disk full")), QStringLiteral("Disk full."));
        QCOMPARE(store::errorBoxText(QStringLiteral("失敗しました")), QStringLiteral("失敗しました."));
        QCOMPARE(store::errorBoxText(QStringLiteral("失敗しました。")), QStringLiteral("失敗しました。"));
        QCOMPARE(store::errorBoxText(QStringLiteral("error 42")), QStringLiteral("error 42."));
        QCOMPARE(store::errorBoxText(QStringLiteral("done.")), QStringLiteral("done."));
        QCOMPARE(store::errorBoxText(QStringLiteral("(x)")), QStringLiteral("(x)"));
        QCOMPARE(store::errorBoxText(QString()), QString());
    }

private:
    ScriptedPrompter &m_prompter;
};

int main(int argc, char **argv)
{
    mainwin::HarunireApplication app(argc, argv);
    ScriptedPrompter prompter;
    app.setPrompter(&prompter);
    ApplicationTest test(prompter);
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
