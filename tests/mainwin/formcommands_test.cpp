/*
 * Runs the address form's commands in a real window on a private profile: selecting records,
 * converting address lines, looking up postal codes, copying a record and exporting CSV. Tests
 * fill the dataset directly or type into the controls, click buttons by object name, then check
 * the record, the controls and the messages. The session's prompter stands in for dialogs: answers
 * are set before the click that needs them, and what was shown is read afterwards. Its message
 * list grows until cleared, so checks of the complete list need a clear after earlier messages.
 */
#include "store/dtmjushoroku.h"
#include "mainwin/formjushoroku.h"
#include "windowsession.h"
#include "tests/support/testenvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

using mainwin::TFormJushoroku;
using store::Dataset;
using store::TDtmJushoroku;

namespace {

// Text as an input method delivers it.
void commit(QWidget *target, const QString &text)
{
    // No replacement range is given, so the text goes in at the caret and any text already there
    // stays. The event is sent, not posted, and has been handled when the function returns.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
}

// The window on a private profile.
struct Window : TestProfile, WindowSession {
    Window() { show(); }
    void addZipRows(std::initializer_list<QStringList> rows)
    {
        // The lookup table belongs to a database schema of its own, hence the doubled name. Rows
        // give code, prefecture, city and town in that order.
        store::SqliteStatement insert = dataModule->database().prepare(QStringLiteral(
            "INSERT INTO ZipAddrs.ZipAddrs (ZipCode, Todohuken, Sikutyoson, Tyoiki) VALUES (?, ?, ?, ?)"));
        for (const QStringList &row : rows) {
            // SQL parameters count from 1, list items from 0. A row must have all four values.
            for (int i = 0; i < 4; ++i)
                insert.bindText(i + 1, row[i]);
            insert.run();
        }
    }
    // Hides the session's find so that a plain find(name) gives a push button, the type wanted in
    // many of these checks. The call inside is qualified because it would otherwise call itself.
    template <typename T = QPushButton>
    T *find(const char *name) const
    {
        return WindowSession::find<T>(name);
    }
    QString count() { return find<QLabel>("LabelKensu")->text(); }
    void showPage(int index) { find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(index); }
    // Adds a record straight through the dataset, past the form's controls, and posts it.
    // Afterwards the new record is the current one. The function returns void because QVERIFY
    // leaves it with a plain return.
    void add(const QString &name, const QString &reading, const QString &destination, bool display, bool print)
    {
        QVERIFY(addresses().append());
        addresses().setText(u"Simei", name);
        addresses().setText(u"Hurigana", reading);
        addresses().setText(u"Sohusaki", destination);
        addresses().setBoolean(u"IsDispData", display);
        addresses().setBoolean(u"IsInsatu", print);
        QVERIFY(addresses().post());
    }
};

// Buttons that print to home addresses; they are disabled while the workplace is selected. The
// list below is its counterpart, disabled while home is selected.
const char *kHomeButtons[] = {"ButtonYokoJitaku", "ButtonTateJitaku", "JvHTButtonYokoAll", "JvHTButtonTateAll",
                              "Buttonlabeljitaku"};
const char *kWorkButtons[] = {"ButtonYokoKinmu", "ButtonTateKinmu", "ButtonYokoKinmuAll", "ButtonTateKinmuAll",
                              "Buttonlabelkinmusaki"};

} // namespace

class FormCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void selectionSetsFilterCountAndPrintButtons_data();
    void selectionSetsFilterCountAndPrintButtons();
    void refusedPostStopsTheSelectionChange();
    void conversionButtonsOnBothPagesTouchOnlyTheirLines();
    void postalLookupFillsLineOneAndFocusesIt();
    void reverseLookupFillsThePostalCodeFromLineOne();
    void copyAndCsvExport();
    void nengaRecordCsvExport();
};

// Each row describes a selection and what it must give for the four records the test adds.
// "display" matches the first three, "print" the second and fourth, and "both" just the second.
// With home chosen as well, "display" keeps the first and third. The last column is the name on
// the first matching record.
void FormCommandsTest::selectionSetsFilterCountAndPrintButtons_data()
{
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    const QString home = QStringLiteral("RadioButtonJitaku");
    const QString work = QStringLiteral("RadioButtonKinmusaki");
    const QString any = QStringLiteral("RadioButtonHumon");
    QTest::newRow("display") << true << false << any << QStringLiteral("([IsDispData] = True)") << 3 << "阿部";
    QTest::newRow("print") << false << true << any << QStringLiteral("([IsInsatu] = True)") << 2 << "伊藤";
    QTest::newRow("both") << true << true << any << QStringLiteral("([IsDispData] = True) and ([IsInsatu] = True)") << 1
                          << "伊藤";
    // With nothing selected the filter text is empty and all four records count, yet the test
    // still expects the dataset to be filtered.
    QTest::newRow("none") << false << false << any << QString() << 4 << "阿部";
    QTest::newRow("display home") << true << false << home
                                  << QStringLiteral("([IsDispData] = True) and ([Sohusaki] = '自宅')") << 2 << "阿部";
    QTest::newRow("home only") << false << false << home << QStringLiteral("([Sohusaki] = '自宅')") << 2 << "阿部";
    QTest::newRow("work only") << false << false << work << QStringLiteral("([Sohusaki] = '勤務先')") << 2 << "伊藤";
    QTest::newRow("print work") << false << true << work
                                << QStringLiteral("([IsInsatu] = True) and ([Sohusaki] = '勤務先')") << 2 << "伊藤";
}

void FormCommandsTest::selectionSetsFilterCountAndPrintButtons()
{
    QFETCH(bool, display);
    QFETCH(bool, print);
    QFETCH(QString, radio);
    QFETCH(QString, filter);
    QFETCH(int, count);
    QFETCH(QString, first);
    Window w;
    // The records differ in destination and marks so that the selections give different counts or
    // a different first record.
    w.add(QStringLiteral("阿部"), QStringLiteral("アベ"), QStringLiteral("自宅"), true, false);
    w.add(QStringLiteral("伊藤"), QStringLiteral("イトウ"), QStringLiteral("勤務先"), true, true);
    w.add(QStringLiteral("上野"), QStringLiteral("ウエノ"), QStringLiteral("自宅"), true, false);
    w.add(QStringLiteral("江口"), QStringLiteral("エグチ"), QStringLiteral("勤務先"), false, true);
    // Starting from the last record shows that applying a selection moves to the first; otherwise
    // the check for index 0 could succeed by chance.
    QVERIFY(w.addresses().last());

    // Each click on a check box applies the selection; two leave it as it was.
    w.click("CheckBoxInsatuTrue");
    w.click("CheckBoxInsatuTrue");
    // A click toggles, so a box is clicked only when it is not yet in the wanted state.
    if (w.find<QCheckBox>("CheckBoxDispAll")->isChecked() != display)
        w.click("CheckBoxDispAll");
    if (w.find<QCheckBox>("CheckBoxInsatuTrue")->isChecked() != print)
        w.click("CheckBoxInsatuTrue");
    // If this button is already checked the click does nothing. The selection has then been
    // applied by the clicks on the check boxes above.
    w.click(radio.toLatin1().constData());

    QCOMPARE(w.addresses().filterText(), filter);
    QVERIFY(w.addresses().isFiltered());
    QCOMPARE(w.count(), QStringLiteral("件数：%1").arg(count));
    QCOMPARE(w.addresses().currentIndex(), 0);
    QCOMPARE(w.addresses().text(u"Simei"), first);
    // Home buttons go off for the workplace alone, and work buttons for home alone; with
    // RadioButtonHumon both groups stay enabled.
    for (const char *name : kHomeButtons)
        QCOMPARE(w.find(name)->isEnabled(), radio != QStringLiteral("RadioButtonKinmusaki"));
    for (const char *name : kWorkButtons)
        QCOMPARE(w.find(name)->isEnabled(), radio != QStringLiteral("RadioButtonJitaku"));
    // These four do not depend on the destination and stay enabled for every row.
    for (const char *name : {"Button1Select", "ButtonAllSelect", "ButtonFR3Design", "ButtonFR3AllDesign"})
        QVERIFY(w.find(name)->isEnabled());
}

void FormCommandsTest::refusedPostStopsTheSelectionChange()
{
    Window w;
    w.add(QStringLiteral("阿部"), QStringLiteral("アベ"), QStringLiteral("自宅"), true, false);
    // The record was added behind the form's back, so the label is brought up to date first. The
    // count of 1 checked below then shows that the refused change left it alone.
    w.form->refreshCount();
    const QString before = w.addresses().filterText();
    // Changing the selection has to post the open record first. Without a name the post is
    // refused, and filter, state and count must all stay as they were, so the user can finish the
    // record.
    QVERIFY(w.addresses().insert()); // a new record without a name
    w.click("RadioButtonKinmusaki");
    QCOMPARE(w.prompter.messages.texts(), QStringList({QStringLiteral("「氏名」が入力されていません。")}));
    QCOMPARE(w.addresses().filterText(), before);
    QCOMPARE(w.addresses().state(), Dataset::State::Insert);
    QCOMPARE(w.count(), QStringLiteral("件数：1"));
    // The buttons already follow the clicked destination.
    QVERIFY(!w.find("ButtonYokoJitaku")->isEnabled());
    QVERIFY(w.find("ButtonYokoKinmu")->isEnabled());
    // Clicking the radio button that is already checked does nothing.
    w.prompter.messages.clear();
    w.click("RadioButtonKinmusaki");
    QVERIFY(w.prompter.messages.messages.isEmpty());
}

void FormCommandsTest::conversionButtonsOnBothPagesTouchOnlyTheirLines()
{
    Window w;
    w.add(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"), true, false);
    QVERIFY(w.addresses().edit());
    w.addresses().setText(u"Jusho1", QStringLiteral("ｶﾞｰﾃﾞﾝ 1-2-3"));
    w.addresses().setText(u"Jusho2", QStringLiteral("1丁目2-3"));
    w.addresses().setText(u"KaishaJusho1", QStringLiteral("ﾋﾞﾙ 4F"));
    // Posting ends the edit made here, so the Edit state checked after the first click comes from
    // the command itself.
    QVERIFY(w.addresses().post());

    w.showPage(1);
    w.click("BitBtnJitakuHanToZen");
    QCOMPARE(w.addresses().state(), Dataset::State::Edit);
    // Kana and digits widen while the space and the hyphens stay half-width: "1-2-3" becomes
    // "１-２-３".
    QCOMPARE(w.addresses().text(u"Jusho1"), QStringLiteral("ガーデン １-２-３"));
    // The control has to show the converted text at once, although the record is not posted.
    QCOMPARE(w.find<QLineEdit>("DBEditJitakuJusho")->text(), QStringLiteral("ガーデン １-２-３"));
    // The workplace line still has its half-width text, so the home button has kept to the home
    // address.
    QCOMPARE(w.addresses().text(u"KaishaJusho1"), QStringLiteral("ﾋﾞﾙ 4F"));

    // The print page's twin runs the same command on the same record.
    w.showPage(3);
    w.click("BitBtn4");
    // The command takes the full-width digits left by the first one: "１-２-３" becomes "一-二-三". The
    // second line is converted in the same click.
    QCOMPARE(w.addresses().text(u"Jusho1"), QStringLiteral("ガーデン 一-二-三"));
    QCOMPARE(w.addresses().text(u"Jusho2"), QStringLiteral("一丁目二-三"));
    QCOMPARE(w.find<QLineEdit>("DBEditPrintJusho2")->text(), QStringLiteral("一丁目二-三"));
    w.click("BitBtn6");
    // Now the workplace line widens, and the home line checked next keeps its kanji digits.
    QCOMPARE(w.addresses().text(u"KaishaJusho1"), QStringLiteral("ビル ４Ｆ"));
    QCOMPARE(w.addresses().text(u"Jusho2"), QStringLiteral("一丁目二-三"));
    // The conversions leave the record open, so the user can still cancel them.
    QCOMPARE(w.addresses().state(), Dataset::State::Edit);
}

void FormCommandsTest::postalLookupFillsLineOneAndFocusesIt()
{
    Window w;
    // One code, two places: the user is asked which.
    w.addZipRows({{QStringLiteral("1000001"), QStringLiteral("東京都"), QStringLiteral("千代田区"), QStringLiteral("千代田")},
                  {QStringLiteral("1000001"), QStringLiteral("東京都"), QStringLiteral("千代田区"),
                   QStringLiteral("二番目（その他）")}});
    w.add(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"), true, false);
    w.showPage(1);
    auto *zip = w.find<QLineEdit>("cxDBMaskEditZip");
    zip->setFocus();
    // The caret goes to the start so that the digits fill the code from its first place.
    zip->home(false);
    QTest::keyClicks(zip, QStringLiteral("1000001"));
    // Choices are indexes counted from 0, so 1 takes the second place in the list.
    w.prompter.messages.choices = {1};
    w.click("BitBtnZipFind");
    // The places are offered as whole addresses, without the remark in brackets after the town:
    // 二番目（その他） is shown and filled in as 二番目.
    QCOMPARE(w.prompter.messages.offeredLists,
             QList<QStringList>({{QStringLiteral("東京都千代田区千代田"), QStringLiteral("東京都千代田区二番目")}}));
    QCOMPARE(w.addresses().text(u"Jusho1"), QStringLiteral("東京都千代田区二番目"));
    // Seven digits were typed, but the column holds the code with its hyphen.
    QCOMPARE(w.addresses().text(u"YubinBango"), QStringLiteral("100-0001"));
    QCOMPARE(QApplication::focusWidget(), w.find<QLineEdit>("DBEditJitakuJusho"));

    // An incomplete code finds nothing and changes nothing.
    zip->selectAll();
    // The old code has to be cleared first. Five digits typed over it would leave its last two in
    // place and make a complete code again.
    QTest::keyClick(zip, Qt::Key_Delete);
    zip->home(false);
    QTest::keyClicks(zip, QStringLiteral("10000"));
    w.click("BitBtnZipFind");
    // Messages were not cleared since the first lookup, so just the newest is looked at.
    QCOMPARE(w.prompter.messages.texts().last(), QStringLiteral("住所が見つかりませんでした。"));
    QCOMPARE(w.addresses().text(u"Jusho1"), QStringLiteral("東京都千代田区二番目"));
}

void FormCommandsTest::reverseLookupFillsThePostalCodeFromLineOne()
{
    Window w;
    // The first row is the city's entry for towns that are not listed; it supplies the code when
    // the town cannot be found. The second has a remark in brackets that no typed address
    // contains.
    w.addZipRows({{QStringLiteral("1000000"), QStringLiteral("東京都"), QStringLiteral("千代田区"),
                   QStringLiteral("以下に掲載がない場合")},
                  {QStringLiteral("1000005"), QStringLiteral("東京都"), QStringLiteral("千代田区"),
                   QStringLiteral("丸の内（次のビルを除く）")}});
    w.add(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"), true, false);
    w.showPage(1);

    auto *line1 = w.find<QLineEdit>("DBEditJitakuJusho");
    line1->setFocus();
    // The address goes on after the town with block and house numbers, so the lookup has to match
    // the town at the front and ignore the rest.
    commit(line1, QStringLiteral("東京都千代田区丸の内１丁目９番２号"));
    w.click("BitBtnAddrFind");
    // One town matches and the code field was empty, so there is nothing to ask.
    QVERIFY(w.prompter.messages.messages.isEmpty());
    QCOMPARE(w.addresses().text(u"YubinBango"), QStringLiteral("100-0005"));
    QCOMPARE(w.find<QLineEdit>("cxDBMaskEditZip")->displayText(), QStringLiteral("100-0005"));
    // The lookup changes the code and leaves the address line as typed.
    QCOMPARE(w.addresses().text(u"Jusho1"), QStringLiteral("東京都千代田区丸の内１丁目９番２号"));
    QCOMPARE(QApplication::focusWidget(), line1);
    QCOMPARE(w.addresses().state(), Dataset::State::Edit);

    // The workplace: another code already there is replaced only when the user agrees.
    w.find<QTabWidget>("cxPageControlJitakuKinmusaki")->setCurrentIndex(1);
    auto *workLine = w.find<QLineEdit>("DBEditKaishaJusho1");
    workLine->setFocus();
    // The prefecture is left out on purpose: the city must be found without it, and the offered
    // line below shows it completed.
    commit(workLine, QStringLiteral("千代田区永田町１丁目"));
    auto *workZip = w.find<QLineEdit>("cxDBMaskEditKinmusaki");
    workZip->setFocus();
    workZip->home(false);
    // A code that differs from the one the lookup will give, so that the question about replacing
    // it comes up.
    QTest::keyClicks(workZip, QStringLiteral("1000014"));
    // 永田町 is no town of this table: its city's code is offered, marked, and
    // taken (the first line) before the question about the code there.
    w.prompter.messages.answers = {store::Prompter::Answer::No};
    w.click("BitBtnAddrFindKinmusaki");
    QCOMPARE(w.prompter.messages.offeredLists,
             QList<QStringList>({{QStringLiteral("100-0000　東京都千代田区（町域が見つかりません）")}}));
    // The order matters: first the notice that leads to the list, then the question about
    // replacing. The scripted No answers the second.
    QCOMPARE(
        w.prompter.messages.texts(),
        QStringList({QStringLiteral("この住所の町域は郵便番号の表にありません。\n入力する郵便番号を選んでください。"),
                     QStringLiteral("すでに郵便番号が入力されています。\n検索結果で置き換えますか？")}));
    QCOMPARE(w.addresses().text(u"KaishaYubin"), QStringLiteral("100-0014"));
    // Clearing starts the second attempt afresh. With no No prepared, the same click now replaces
    // the code.
    w.prompter.messages.clear();
    w.click("BitBtnAddrFindKinmusaki");
    QCOMPARE(w.addresses().text(u"KaishaYubin"), QStringLiteral("100-0000"));
    // The home code found earlier must survive the workplace lookup.
    QCOMPARE(w.addresses().text(u"YubinBango"), QStringLiteral("100-0005"));

    // Nothing matches: a warning, nothing changes.
    w.prompter.messages.clear();
    workLine->setFocus();
    QCoreApplication::processEvents(); // the edit puts its caret at the end once focused
    // The old line is deleted first, since a commit goes in at the caret and would otherwise be
    // joined to the old address.
    workLine->selectAll();
    QTest::keyClick(workLine, Qt::Key_Delete);
    commit(workLine, QStringLiteral("大阪府大阪市北区梅田"));
    // Makes sure the line holds just the new address, so that the failed lookup below is due to
    // the table and not to leftover text.
    QCOMPARE(w.addresses().text(u"KaishaJusho1"), QStringLiteral("大阪府大阪市北区梅田"));
    w.click("BitBtnAddrFindKinmusaki");
    QCOMPARE(w.prompter.messages.texts(), QStringList({QStringLiteral("郵便番号が見つかりませんでした。")}));
    QCOMPARE(w.addresses().text(u"KaishaYubin"), QStringLiteral("100-0000"));
}

void FormCommandsTest::copyAndCsvExport()
{
    Window w;
    w.add(QStringLiteral("山田太郎"), QStringLiteral("ヤマダタロウ"), QStringLiteral("勤務先"), true, true);
    // Copying opens a new record that is not yet posted. The name gets a suffix that tells the two
    // apart, and the destination is taken over.
    w.click("BitBtnCopyAppe");
    QCOMPARE(w.addresses().state(), Dataset::State::Insert);
    QCOMPARE(w.addresses().text(u"Simei"), QStringLiteral("山田太郎 (コピー)"));
    QCOMPARE(w.addresses().text(u"Sohusaki"), QStringLiteral("勤務先"));
    // The export below expects two records, so the copy has to be posted first.
    QVERIFY(w.addresses().post());

    // Cancelling the dialog writes nothing; the dialog starts in the document folder.
    w.click("BitBtnCSVOut");
    QCOMPARE(w.prompter.saveDialogs.size(), 1);
    QCOMPARE(w.prompter.saveDialogs[0].first, w.dataModule->DocDir());
    QCOMPARE(w.prompter.saveDialogs[0].second, QStringLiteral("csv"));
    QVERIFY(w.prompter.messages.messages.isEmpty());

    // The name is given without an extension; the export adds ".csv", as the file opened below
    // shows.
    w.prompter.saveFileAnswer = w.path(QStringLiteral("book"));
    w.click("BitBtnCSVOut");
    QCOMPARE(w.prompter.messages.texts(), QStringList({QStringLiteral("CSVファイルへ保存しました。")}));
    QFile file(w.path(QStringLiteral("book.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    QCOMPARE(written.count("\r\n"), 3); // header and two records
    // The export reported its progress to the end, with a way to stop it.
    QCOMPARE(w.prompter.works.size(), 1);
    QCOMPARE(w.prompter.works[0].text, QStringLiteral("CSVファイルへ書き出しています…"));
    // Progress counts records, so the header line is not part of the total.
    QCOMPARE(w.prompter.works[0].total, 2);
    QCOMPARE(w.prompter.works[0].advances.last(), 2);

    // Stopped, it leaves the earlier file as it was and says nothing.
    w.prompter.messages.clear();
    // Stops the work at the very beginning of its progress, while the file of the first export is
    // still there to be harmed.
    w.prompter.stopWorkAt = 0;
    w.click("BitBtnCSVOut");
    QVERIFY(w.prompter.messages.messages.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), written);
    // The pattern would also catch a temporary file left beside the real one by the stopped
    // export.
    QCOMPARE(QFileInfo(file).dir().entryList({QStringLiteral("book*")}, QDir::Files),
             QStringList({QStringLiteral("book.csv")}));
}

// 「年賀状の記録」 beside CSV出力: the same dialog, its own file of one line
// per address and recorded year, written whole or not at all.
void FormCommandsTest::nengaRecordCsvExport()
{
    Window w;
    w.add(QStringLiteral("山田太郎"), QStringLiteral("ヤマダタロウ"), QStringLiteral("自宅"), true, true);
    // Taken now because adding the next record makes that one current. The marks are stored under
    // this number.
    const qint64 yamada = w.addresses().value(u"Counter").toLongLong();
    w.add(QStringLiteral("佐藤花子"), QStringLiteral("サトウハナコ"), QStringLiteral("自宅"), true, true);
    store::NengaRecord &record = w.dataModule->nengaRecord();
    // Marks in two different years make two lines for the first address. The second address has no
    // marks and must not appear, which is why three line ends are expected in all.
    record.setMark(yamada, 2026, store::NengaMark::Sent, true);
    record.setMark(yamada, 2027, store::NengaMark::Received, true);

    w.click("BitBtnNengaCSVOut");
    QCOMPARE(w.prompter.saveDialogs.size(), 1);
    QCOMPARE(w.prompter.saveDialogs[0].first, w.dataModule->DocDir());
    QCOMPARE(w.prompter.saveDialogs[0].second, QStringLiteral("csv"));
    QVERIFY(w.prompter.messages.messages.isEmpty());

    // From here it goes as in the other export: a name without extension, one message on success,
    // and ".csv" added.
    w.prompter.saveFileAnswer = w.path(QStringLiteral("nenga"));
    w.click("BitBtnNengaCSVOut");
    QCOMPARE(w.prompter.messages.texts(), QStringList({QStringLiteral("CSVファイルへ保存しました。")}));
    QFile file(w.path(QStringLiteral("nenga.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    QCOMPARE(written.count("\r\n"), 3); // header and 山田's two years
    QVERIFY(written.contains("\"2026\""));
    QVERIFY(written.contains("\"2027\""));

    // A file that cannot be written says so, naming it, and leaves nothing.
    w.prompter.messages.clear();
    // The folder does not exist, so the file cannot be created. One message with the full path
    // must follow, and the export must not make the folder either.
    w.prompter.saveFileAnswer = w.path(QStringLiteral("no/such/folder/nenga.csv"));
    w.click("BitBtnNengaCSVOut");
    QCOMPARE(w.prompter.messages.messages.size(), 1);
    QVERIFY(w.prompter.messages.texts().first().contains(QStringLiteral("no/such/folder/nenga.csv")));
    QVERIFY(!QFileInfo::exists(w.path(QStringLiteral("no/such/folder"))));
}

QTEST_MAIN(FormCommandsTest)
#include "formcommands_test.moc"
