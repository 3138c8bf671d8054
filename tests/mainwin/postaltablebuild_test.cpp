/*
 * Checks how the window fills an empty postal-code table from the shipped archive in the
 * background, and what its two searches say before, during and after. FirstStart opens a window on
 * a fresh profile; a test calls buildPostalTableFrom(), reaches the running build through build(),
 * and waits with waitForBuild(). The searches go through the real input boxes and buttons and
 * return the messages shown, so an empty list means a search that went through silently. Several
 * tests also look at the table folder, since a build must leave no files of its own behind.
 */
#include "store/dtmjushoroku.h"
#include "texttools/postalcodelookup.h"
#include "tests/support/readonlydirectory.h"
#include "updater/shippedtablebuild.h"
#include "tests/support/testenvironment.h"
#include "windowsession.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>

using store::TDtmJushoroku;

namespace {

// The path is a string literal defined by the build system; without that macro the test does not
// compile.
const QString kShipped = QStringLiteral(HARUNIRE_SHIPPED_KEN_ALL);

// A new user's first start: a private profile whose book has one person and an
// empty postal-code table.
struct FirstStart : TestProfile {
    explicit FirstStart(const QString &argument = QString())
    {
        // The session is constructed here, in the constructor's body, so the profile base is
        // already complete.
        session.emplace(argument);
        session->show();
        session->addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
        session->find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(1);
    }
    WindowSession &w() { return *session; }
    // Found by object name among the form's children. The result is null as long as no build was
    // begun, which tests use as proof that none was.
    yorimichi::ShippedTableBuild *build() const
    {
        return session->form->findChild<yorimichi::ShippedTableBuild *>(QStringLiteral("PostalTableBuild"));
    }
    // Waits for the build begun at start to end; false when none was begun.
    bool waitForBuild()
    {
        yorimichi::ShippedTableBuild *running = build();
        if (!running)
            return false;
        // A build that has already ended would not signal again, and waiting for it would last the
        // full two minutes. True means only that the build ended; whether it worked is told by
        // failure().
        if (running->isRunning()) {
            QSignalSpy finished(running, &yorimichi::ShippedTableBuild::finished);
            if (!finished.wait(120'000))
                return false;
        }
        return true;
    }
    // The messages of a search by the code typed into the home postal-code box.
    QStringList searchAddressOf(const QString &digits)
    {
        auto *zip = w().find<QLineEdit>("cxDBMaskEditZip");
        zip->setFocus();
        zip->selectAll();
        QTest::keyClick(zip, Qt::Key_Delete);
        // Puts the cursor at the first place of the input mask, so that the digits fill it from
        // the left.
        zip->home(false);
        QTest::keyClicks(zip, digits);
        // Cleared just before the click, so that the list returned holds this search's messages
        // alone.
        w().prompter.messages.clear();
        w().click("BitBtnZipFind");
        return w().prompter.messages.texts();
    }
    // The messages of a search by the home address's line 1.
    QStringList searchCodeOf(const QString &line1)
    {
        auto *edit = w().find<QLineEdit>("DBEditJitakuJusho");
        edit->setFocus();
        // Lets the focus change settle before the old text is selected and deleted.
        QCoreApplication::processEvents();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // The address is Japanese text, so it is committed as an input method would do it.
        QInputMethodEvent typed;
        typed.setCommitString(line1);
        QCoreApplication::sendEvent(edit, &typed);
        w().prompter.messages.clear();
        w().click("BitBtnAddrFind");
        return w().prompter.messages.texts();
    }
    QString tableDirectory() const { return session->dataModule->paths().databaseDir; }
    // What the table folder holds besides the book's own files and their journals.
    QString strayFiles() const
    {
        // Hidden files are listed too, so a leftover with a leading dot is not missed.
        QStringList names = QDir(tableDirectory()).entryList(QDir::Files | QDir::Hidden);
        for (const char *own : {"Jusho.db", "Gazou.db", "ZipAddrs.db", "Nenga.db"}) {
            names.removeAll(QString::fromLatin1(own));
            // A journal may lie beside its database while SQLite writes, and is no leftover of a
            // build.
            names.removeAll(QString::fromLatin1(own) + QStringLiteral("-journal"));
        }
        // One string instead of a count, so a failed comparison prints the names of the files
        // found.
        return names.join(u' ');
    }

    // Optional so that a test can close the window with reset() while the profile and its files
    // stay. As a member it is destroyed before the TestProfile base, so the book is closed before
    // its folder goes.
    std::optional<WindowSession> session;
};

} // namespace

class PostalTableBuildTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartBuildsTheTableWhileTheWindowWorks();
    void aTableThatCouldNotBeBuiltIsToldEmpty_data();
    void aTableThatCouldNotBeBuiltIsToldEmpty();
    void aBookThatCannotBeWrittenGetsNoTable();
    void aBookWithATableKeepsIt();
    void closingDuringTheBuildLeavesTheBookAsItWas();
};

void PostalTableBuildTest::firstStartBuildsTheTableWhileTheWindowWorks()
{
    FirstStart start;
    QVERIFY(start.w().dataModule->postalTableIsEmpty());
    start.w().form->buildPostalTableFrom(kShipped);
    // The build must still be running here, or the two searches below would not meet a half-made
    // table.
    QVERIFY(start.build() && start.build()->isRunning());

    // Both searches say the table is on its way, and change nothing.
    const QStringList preparing{texttools::postalTablePreparingMessage()};
    QCOMPARE(start.searchAddressOf(QStringLiteral("1000001")), preparing);
    QCOMPARE(start.searchCodeOf(QStringLiteral("東京都千代田区丸の内１丁目")), preparing);
    // This is the code typed for the first search. The search by address would have found
    // 100-0005, as it does further down, so the old value shows that nothing was written.
    QCOMPARE(start.w().addresses().text(u"YubinBango"), QStringLiteral("100-0001"));
    // The window goes on working meanwhile.
    start.w().addPerson(QStringLiteral("佐藤"), QStringLiteral("サトウ"));

    QVERIFY(start.waitForBuild());
    QCOMPARE(start.build()->failure(), QString());
    // The finished table is in place and no working file of the build remains.
    QCOMPARE(start.strayFiles(), QString());

    // Without a restart, both searches read the new table.
    QCOMPARE(start.searchCodeOf(QStringLiteral("東京都千代田区丸の内１丁目９番２号")), QStringList());
    QCOMPARE(start.w().addresses().text(u"YubinBango"), QStringLiteral("100-0005"));
    // Emptied so that the address found by the next search goes into an empty field.
    start.w().addresses().setText(u"Jusho1", QString());
    QCOMPARE(start.searchAddressOf(QStringLiteral("0600000")), QStringList());
    QCOMPARE(start.w().addresses().text(u"Jusho1"), QStringLiteral("北海道札幌市中央区"));
    QVERIFY(!start.w().dataModule->postalTableIsEmpty());
}

void PostalTableBuildTest::aTableThatCouldNotBeBuiltIsToldEmpty_data()
{
    QTest::addColumn<QByteArray>("shipped"); // the bytes of the shipped file; null: there is none
    QFile file(kShipped);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // A null byte array, unlike an empty one, tells the test to create no file at all.
    QTest::newRow("missing") << QByteArray();
    // A ZIP archive keeps its directory at the end, so the first third has lost it.
    QTest::newRow("truncated") << whole.left(whole.size() / 3);
    QByteArray wrongCrc = whole;
    // PK 01 02 begins an entry in the ZIP directory, and the entry's CRC-32 starts 16 bytes after
    // that. Flipping one bit there leaves the packed data whole but makes the recorded checksum
    // disagree.
    const qsizetype crcInDirectory = whole.lastIndexOf("PK\x01\x02") + 16;
    wrongCrc[crcInDirectory] = char(wrongCrc[crcInDirectory] ^ 0x10);
    QTest::newRow("wrongCrc") << wrongCrc;
}

void PostalTableBuildTest::aTableThatCouldNotBeBuiltIsToldEmpty()
{
    QFETCH(QByteArray, shipped);
    FirstStart start;
    const QString shippedPath = start.path(QStringLiteral("ken_all.zip"));
    if (!shipped.isNull()) {
        QFile file(shippedPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of this block, so the build finds all the bytes on disk.
        file.write(shipped);
    }
    start.w().form->buildPostalTableFrom(shippedPath);
    QVERIFY(start.waitForBuild());
    // The build object outlives its run, so the reason for the failure can still be read.
    QVERIFY(!start.build()->failure().isEmpty());

    const QStringList empty{QStringLiteral("郵便番号の表が空です。寄り道で KEN_ALL.CSV から作ってください。")};
    QCOMPARE(start.searchAddressOf(QStringLiteral("1000001")), empty);
    QCOMPARE(start.searchCodeOf(QStringLiteral("東京都千代田区丸の内１丁目")), empty);
    // Both typed values are still in the record: the failed searches cleared neither the address
    // nor the code.
    QVERIFY(start.w().addresses().text(u"Jusho1").startsWith(QStringLiteral("東京都")));
    QCOMPARE(start.w().addresses().text(u"YubinBango"), QStringLiteral("100-0001"));
    QVERIFY(start.w().dataModule->postalTableIsEmpty());
    QCOMPARE(start.strayFiles(), QString());
}

void PostalTableBuildTest::aBookThatCannotBeWrittenGetsNoTable()
{
    TestProfile profile;
    {
        // This session lives in its own block: the book has to be closed before its files are
        // copied.
        WindowSession first;
        first.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
    }
    // Once with the book's empty table file, once without any.
    for (const bool withTableFile : {true, false}) {
        const QString source = profile.path(withTableFile ? QStringLiteral("with") : QStringLiteral("without"));
        QVERIFY(QDir().mkpath(source));
        for (const char *name : {"Jusho.db", "Gazou.db", "ZipAddrs.db"}) {
            // The second round leaves ZipAddrs.db out and copies the other two files.
            if (withTableFile || qstrcmp(name, "ZipAddrs.db") != 0)
                QVERIFY(QFile::copy(profile.dataDir() + u'/' + QLatin1StringView(name),
                                    source + u'/' + QLatin1StringView(name)));
        }
        ReadOnlyDirectory readOnly(source, source + QStringLiteral("-ro"));
        // Some systems or accounts offer no way to take write access away; the test is then
        // skipped, not failed.
        if (!readOnly.ok())
            QSKIP("no way to make a read-only directory here");

        WindowSession w(readOnly.path());
        w.show();
        // The warning about the read-only folder appears when the window is shown, before any
        // build is asked for.
        QCOMPARE(w.prompter.messages.texts(),
                 QStringList{readOnly.path() + QStringLiteral("は読み取り専用です。変更は保存できません。")});
        w.form->buildPostalTableFrom(kShipped);
        // Searched by type without a name, so that a build under any object name would be found.
        QVERIFY(!w.form->findChild<yorimichi::ShippedTableBuild *>());
        w.find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(1);
        auto *zip = w.find<QLineEdit>("cxDBMaskEditZip");
        zip->setFocus();
        zip->home(false);
        QTest::keyClicks(zip, QStringLiteral("1000001"));
        w.prompter.messages.clear();
        w.click("BitBtnZipFind");
        QCOMPARE(w.prompter.messages.texts(), QStringList{texttools::postalTableEmptyMessage()});
        // The folder's contents are unchanged: the table file is there if it was copied and was
        // not created if it was not.
        QCOMPARE(QDir(readOnly.path()).entryList(QDir::Files).contains(QStringLiteral("ZipAddrs.db")), withTableFile);
    }
}

void PostalTableBuildTest::aBookWithATableKeepsIt()
{
    FirstStart start;
    // 自前 marks a row of the user's own. Finding it in the address at the end shows that the search
    // read this row and not the shipped table.
    store::SqliteStatement insert = start.w().dataModule->database().prepare(QStringLiteral(
        "INSERT INTO ZipAddrs.ZipAddrs (ZipCode, Todohuken, Sikutyoson, Tyoiki) VALUES ('1000001', '東京都', "
        "'千代田区', '自前')"));
    insert.run();
    start.w().form->buildPostalTableFrom(kShipped);
    QVERIFY(!start.build());
    QCOMPARE(start.searchAddressOf(QStringLiteral("1000001")), QStringList());
    QCOMPARE(start.w().addresses().text(u"Jusho1"), QStringLiteral("東京都千代田区自前"));
}

void PostalTableBuildTest::closingDuringTheBuildLeavesTheBookAsItWas()
{
    FirstStart start;
    start.w().form->buildPostalTableFrom(kShipped);
    QVERIFY(start.build() && start.build()->isRunning());
    // Taken now because the path comes from the data module, which goes with the session.
    const QString directory = start.tableDirectory();
    // Closes the window while the build is still at work; the profile folder remains for the
    // checks.
    start.session.reset();

    // entryList() sorts by name, hence the alphabetical order. The exact comparison also rules out
    // a leftover journal or hidden file.
    QCOMPARE(QDir(directory).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("Gazou.db"), QStringLiteral("Jusho.db"), QStringLiteral("Nenga.db"),
                          QStringLiteral("ZipAddrs.db")}));
    ScriptedPrompter prompter;
    // The book is opened afresh without a window, to show that no partly filled table reached it.
    TDtmJushoroku reopened(prompter, QString());
    QVERIFY(reopened.postalTableIsEmpty());
}

QTEST_MAIN(PostalTableBuildTest)
#include "postaltablebuild_test.moc"
