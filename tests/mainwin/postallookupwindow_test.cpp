// The reverse postal lookup from the window: a town the table does not list
// is asked about with the city's own code marked, never written unasked.
#include "mainwin/formjushoroku.h"
#include "store/dtmjushoroku.h"
#include "tests/support/testenvironment.h"
#include "windowsession.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using store::Dataset;

namespace {

const QString kChooseGuess =
    QStringLiteral("この住所の町域は郵便番号の表にありません。\n入力する郵便番号を選んでください。");

// Text as an input method delivers it.
void commit(QWidget *target, const QString &text)
{
    // Key clicks suit plain characters; Japanese text arrives as a commit string. sendEvent()
    // delivers it before returning, so the caller can go on with the text in place.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
}

// The profile is the first base, so it exists before the session opens its book and outlives the
// session on destruction.
struct Window : TestProfile, WindowSession {
    Window()
    {
        show();
        store::SqliteStatement insert = dataModule->database().prepare(QStringLiteral(
            "INSERT INTO ZipAddrs.ZipAddrs (ZipCode, Todohuken, Sikutyoson, Tyoiki) VALUES (?, ?, ?, ?)"));
        // The first row holds the city's own code under a phrase that stands in place of a town;
        // the next two are real towns of that city. The last town has a single row and no such
        // general entry.
        const char *rows[][4] = {
            {"0530000", "北海道", "苫小牧市", "以下に掲載がない場合"},
            {"0530814", "北海道", "苫小牧市", "糸井"},
            {"0530811", "北海道", "苫小牧市", "光洋町"},
            {"0287915", "岩手県", "九戸郡洋野町", "種市第１５地割～第２１地割"},
        };
        for (const auto &row : rows) {
            // SQL parameters count from 1 and the columns from 0, so column 0 is bound as
            // parameter 1.
            for (int i = 0; i < 4; ++i)
                insert.bindText(i + 1, QString::fromUtf8(row[i]));
            insert.run();
            // The one prepared statement serves all four rows and has to be reset before it is
            // bound and run again.
            insert.reset();
        }
        // The person gets a name only, so YubinBango starts out null and a test can tell whether a
        // search wrote it.
        QVERIFY(addresses().append());
        addresses().setText(u"Simei", QStringLiteral("山田"));
        QVERIFY(addresses().post());
        find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(1);
    }
    // Types line 1 anew, as the user does.
    void typeLineOne(const QString &text)
    {
        auto *line1 = find<QLineEdit>("DBEditJitakuJusho");
        line1->setFocus();
        // Lets whatever the focus change has queued finish before the text is selected.
        QCoreApplication::processEvents();
        line1->selectAll();
        QTest::keyClick(line1, Qt::Key_Delete);
        commit(line1, text);
    }
    // The text as displayed keeps the blanks of the input mask, so an empty code reads "___-____"
    // here.
    QString shownCode() { return find<QLineEdit>("cxDBMaskEditZip")->displayText(); }
};

} // namespace

class PostalLookupWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void townFoundAsPeopleWriteIt();
    void unknownTownShowsTheMarkedChoiceList();
    void unknownTownWithNothingToOfferIsSaid();
};

// The typed address has 字 before the town and a house number after it. Neither is in the table,
// yet the row 糸井 is found and its code 0530814 is written as 053-0814 without a question.
void PostalLookupWindowTest::townFoundAsPeopleWriteIt()
{
    Window w;
    w.typeLineOne(QStringLiteral("北海道苫小牧市字糸井１４１番地"));
    w.click("BitBtnAddrFind");
    QVERIFY(w.prompter.messages.messages.isEmpty());
    QCOMPARE(w.addresses().text(u"YubinBango"), QStringLiteral("053-0814"));
    QCOMPARE(w.shownCode(), QStringLiteral("053-0814"));
}

void PostalLookupWindowTest::unknownTownShowsTheMarkedChoiceList()
{
    Window w;
    w.typeLineOne(QStringLiteral("北海道苫小牧市光陽台３丁目"));

    // Esc: nothing is written.
    w.prompter.messages.choices = {std::nullopt};
    w.click("BitBtnAddrFind");
    QCOMPARE(w.prompter.messages.texts(), QStringList({kChooseGuess}));
    // 光陽台 is in no row. The list starts with the city's code, marked as town not found, then
    // offers 光洋町, which shares the first character; 糸井 is not offered.
    QCOMPARE(w.prompter.messages.offeredLists,
             QList<QStringList>({{QStringLiteral("053-0000　北海道苫小牧市（町域が見つかりません）"),
                                  QStringLiteral("053-0811　北海道苫小牧市光洋町")}}));
    QVERIFY(w.addresses().isNull(u"YubinBango"));
    QCOMPARE(w.shownCode(), QStringLiteral("___-____"));

    // The nearest town chosen is the one written.
    w.prompter.messages.clear();
    w.prompter.messages.choices = {1};
    w.click("BitBtnAddrFind");
    QCOMPARE(w.addresses().text(u"YubinBango"), QStringLiteral("053-0811"));

    // The city's own code only when the user picks it.
    w.prompter.messages.clear();
    // The field holds 053-0811 by now, so this pick replaces a code instead of filling an empty
    // field. Index 0 is the marked first entry.
    w.prompter.messages.choices = {0};
    w.prompter.messages.answers = {store::Prompter::Answer::Yes};
    w.click("BitBtnAddrFind");
    QCOMPARE(w.addresses().text(u"YubinBango"), QStringLiteral("053-0000"));
}

// 大野 is not in the table, and 洋野町 has only the row for 種市 with no general entry, so there is
// neither a near town nor a town code to put in a list.
void PostalLookupWindowTest::unknownTownWithNothingToOfferIsSaid()
{
    Window w;
    w.typeLineOne(QStringLiteral("岩手県洋野町大野１"));
    w.click("BitBtnAddrFind");
    QCOMPARE(w.prompter.messages.texts(), QStringList({QStringLiteral("町域が見つかりませんでした。")}));
    QVERIFY(w.prompter.messages.offeredLists.isEmpty());
    QVERIFY(w.addresses().isNull(u"YubinBango"));
}

QTEST_MAIN(PostalLookupWindowTest)
#include "postallookupwindow_test.moc"
