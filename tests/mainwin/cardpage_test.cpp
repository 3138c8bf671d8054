/*
 * Drives the card page of the address window with keys, clicks and input method text, and compares
 * the widgets with the dataset behind them. Every test opens its own Window, which brings a
 * private profile and a prompter with scripted answers, and mostly adds people first. Input goes
 * into a widget and is expected in the dataset at once, before posting; changes in the dataset are
 * expected back in the widgets. Controls are found by object name, so those names and the page
 * numbers are part of what the tests rely on.
 */
#include "store/dtmjushoroku.h"
#include "mainwin/formjushoroku.h"
#include "mainwin/nullabledateedit.h"
#include "windowsession.h"
#include "tests/support/testenvironment.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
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
    // The event goes straight to the widget as one finished text, without key events. sendEvent
    // returns after it was handled, so callers can compare right away.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
}

// The window on a private profile, showing the card page.
struct Window : TestProfile, WindowSession {
    // Bases are built in the order listed: the profile is ready before the window session starts,
    // and is taken down after it.
    Window()
    {
        show();
        // Page 1 is the card; the address list would otherwise be in front, and hidden widgets
        // take no focus.
        pages()->setCurrentIndex(1);
    }
    // Most lookups are for line edits, so the call without a type gives one. Declaring it here
    // hides the base's find, which is why the template beside it passes other types on.
    QLineEdit *find(const char *name) const { return WindowSession::find<QLineEdit>(name); }
    template <typename T>
    T *find(const char *name) const
    {
        return WindowSession::find<T>(name);
    }
    QTabWidget *pages() { return find<QTabWidget>("cxPageControlJushoCard"); }
    QTabWidget *homeWork() { return find<QTabWidget>("cxPageControlJitakuKinmusaki"); }
};

} // namespace

class CardPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these in the order of declaration. A function ending in _data supplies the rows
    // for the test of the same name, which then runs once for each row, with a new window each
    // time.
    void typingStartsARecordAndFollowsTheCursor();
    void postalCodeKeepsItsHyphen();
    void birthdayCanBeEmptied();
    void birthdayTypedIntoTheEmptyBox_data();
    void birthdayTypedIntoTheEmptyBox();
    void postalDigitsLandInOrderAfterAClick_data();
    void postalDigitsLandInOrderAfterAClick();
    void postalBoxTakesDigitsAgainOnceEmptied_data();
    void postalBoxTakesDigitsAgainOnceEmptied();
    void bothMemosEditTheOneRemark();
    void subTabFollowsTheDestination();
    void navigatorsRefreshTheCountAndTheSubTab();
    void enterMovesThroughTheCard();
    void postalSearchButtonsSitBesideTheBoxes();
};

void CardPageTest::typingStartsARecordAndFollowsTheCursor()
{
    Window w;
    QLineEdit *name = w.find("plKanaDBEdit1");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Yamada"));
    // On an empty book typing begins a new record, with its defaults.
    QCOMPARE(w.addresses().state(), Dataset::State::Insert);
    // The text is in the dataset while the record is still being entered; nothing was posted yet.
    QCOMPARE(w.addresses().text(u"Simei"), QStringLiteral("Yamada"));
    QCOMPARE(w.find<QComboBox>("DBComboBoxSohusaki")->currentText(), QStringLiteral("自宅"));
    QVERIFY(w.addresses().post());

    // The added person becomes the current record, so the widgets must change from Yamada to 阿部
    // without being touched.
    w.addPerson(QStringLiteral("阿部"), QStringLiteral("アベ"), QStringLiteral("勤務先"));
    QCOMPARE(name->text(), QStringLiteral("阿部"));
    QCOMPARE(w.find<QComboBox>("DBComboBoxSohusaki")->currentText(), QStringLiteral("勤務先"));
    // A record without a reading comes first.
    QVERIFY(w.addresses().first());
    QCOMPARE(name->text(), QStringLiteral("Yamada"));

    // Typing into a stored record begins editing it; the text is cut to the column.
    QLineEdit *honorific = w.find("DBEdit2");
    honorific->setFocus();
    // Four characters arrive in one piece, three fit the column. The box has to show the cut text
    // as well, or it would differ from what is stored.
    commit(honorific, QStringLiteral("様様様様"));
    QCOMPARE(w.addresses().state(), Dataset::State::Edit);
    QCOMPARE(w.addresses().text(u"SimeiKeisho"), QStringLiteral("様様様"));
    QCOMPARE(honorific->text(), QStringLiteral("様様様"));
    w.addresses().cancel();
    // Cancelling drops the edit, and the box goes back to the stored value, which was empty.
    QCOMPARE(honorific->text(), QString());
}

void CardPageTest::postalCodeKeepsItsHyphen()
{
    Window w;
    w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"));
    QLineEdit *zip = w.find("cxDBMaskEditZip");
    // The hyphen belongs to the input mask and the underscores mark blanks; neither is data.
    QCOMPARE(zip->displayText(), QStringLiteral("___-____"));
    zip->setFocus();
    // Puts the caret on the first blank, so that seven digits fill the mask and step over the
    // hyphen: 1000001 becomes 100-0001.
    zip->home(false);
    QTest::keyClicks(zip, QStringLiteral("1000001"));
    QCOMPARE(zip->displayText(), QStringLiteral("100-0001"));
    QCOMPARE(w.addresses().text(u"YubinBango"), QStringLiteral("100-0001"));
    zip->selectAll();
    QTest::keyClick(zip, Qt::Key_Delete);
    // An emptied box must store null, not the leftover hyphen of the mask.
    QVERIFY(w.addresses().isNull(u"YubinBango"));
}

void CardPageTest::birthdayCanBeEmptied()
{
    Window w;
    w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"));
    // A column can be set once the record is in edit state, so this has to come before setDate.
    QVERIFY(w.addresses().edit());
    w.addresses().setDate(u"Tanjobi", QDate(1980, 5, 17));
    auto *date = w.find<mainwin::NullableDateEdit>("cxDBDateEdit1");
    QCOMPARE(date->value(), QDate(1980, 5, 17));
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    QVERIFY(w.addresses().isNull(u"Tanjobi"));
    QVERIFY(date->isNull());
    // Checked again after posting, as the empty date has to survive being written and not just the
    // editing.
    QVERIFY(w.addresses().post());
    QVERIFY(w.addresses().isNull(u"Tanjobi"));
}

void CardPageTest::birthdayTypedIntoTheEmptyBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    QTest::newRow("with slashes") << QStringLiteral("1980/05/06") << QDate(1980, 5, 6);
    QTest::newRow("digits only") << QStringLiteral("19800506") << QDate(1980, 5, 6);
    QTest::newRow("no leading zeros") << QStringLiteral("1980/5/6") << QDate(1980, 5, 6);
    // There is no month 13, so an invalid QDate is expected, which means that nothing is stored.
    QTest::newRow("no date") << QStringLiteral("1980/13/45") << QDate();
}

// A click into the empty box and the date typed as a person types it.
void CardPageTest::birthdayTypedIntoTheEmptyBox()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    Window w;
    w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"));
    auto *date = w.find<mainwin::NullableDateEdit>("cxDBDateEdit1");
    QVERIFY(date->isNull());
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() / 3, date->height() / 2));
    QVERIFY(date->hasFocus());
    QTest::keyClicks(date, typed);
    // Leaving the box ends the entry. Text that is no date must be given up at this point at the
    // latest.
    QTest::keyClick(date, Qt::Key_Tab);
    // Two null dates compare equal, so this line serves the row without a date as well.
    QCOMPARE(w.addresses().date(u"Tanjobi"), stored);
    QCOMPARE(date->value(), stored);
    if (stored.isValid()) {
        QVERIFY(w.addresses().post());
        QCOMPARE(w.addresses().date(u"Tanjobi"), stored);
        // However it was typed, the box shows the date in full form: 1980/5/6 becomes 1980/05/06.
        QCOMPARE(date->text(), stored.toString(QStringLiteral("yyyy/MM/dd")));
    }

    // Emptying the box stores no date.
    QVERIFY(w.addresses().edit());
    w.addresses().setDate(u"Tanjobi", QDate(1980, 5, 6));
    date->setFocus();
    date->selectAll();
    // Backspace here; the test before this one empties the box with Delete.
    QTest::keyClick(date, Qt::Key_Backspace);
    QTest::keyClick(date, Qt::Key_Tab);
    QVERIFY(w.addresses().isNull(u"Tanjobi"));
}

void CardPageTest::postalDigitsLandInOrderAfterAClick_data()
{
    // The rows give the box's object name, the page it is on and the sub-tab to open. On the print
    // page -1 means that no sub-tab has to be chosen.
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("subTab");
    QTest::newRow("card, home") << QStringLiteral("cxDBMaskEditZip") << 1 << 0;
    QTest::newRow("card, workplace") << QStringLiteral("cxDBMaskEditKinmusaki") << 1 << 1;
    QTest::newRow("print page, home") << QStringLiteral("DBEditPrintYubinBango") << 3 << -1;
    QTest::newRow("print page, workplace") << QStringLiteral("DBEditPrintKaishaYubin") << 3 << -1;
}

// Wherever the click lands in a box that is still blank, the digits go in from
// the first blank; entering by the keyboard does the same.
void CardPageTest::postalDigitsLandInOrderAfterAClick()
{
    QFETCH(QString, box);
    QFETCH(int, page);
    QFETCH(int, subTab);
    Window w;
    w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"));
    w.pages()->setCurrentIndex(page);
    if (subTab >= 0)
        w.homeWork()->setCurrentIndex(subTab);
    // The temporary byte array lives until the end of this statement, long enough for the lookup.
    QLineEdit *zip = w.find(box.toLatin1().constData());
    // A box on a page or sub-tab that is not in front could not be clicked, so a wrong row fails
    // here with a clear cause.
    QVERIFY(zip->isVisible());
    // Both points lie to the right of the first blank: the middle of the box and 8 pixels from its
    // right edge. A caret left where the click fell would put the digits in the wrong places.
    for (const int x : {zip->width() / 2, zip->width() - 8}) {
        QTest::mouseClick(zip, Qt::LeftButton, {}, QPoint(x, zip->height() / 2));
        QTest::keyClicks(zip, QStringLiteral("1000001"));
        QCOMPARE(zip->displayText(), QStringLiteral("100-0001"));
        // Emptied again so that the second click also meets a blank box.
        zip->selectAll();
        QTest::keyClick(zip, Qt::Key_Delete);
        QCOMPARE(zip->displayText(), QStringLiteral("___-____"));
    }
    // By the keyboard: the caret stands at the first blank.
    zip->clearFocus();
    // The box had the focus already; without clearing it first, this call would bring no new focus
    // event and the caret would not be placed.
    zip->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(zip, QStringLiteral("1234567"));
    QCOMPARE(zip->displayText(), QStringLiteral("123-4567"));
}

void CardPageTest::postalBoxTakesDigitsAgainOnceEmptied_data()
{
    // The same four boxes are used, so the rows are taken over by a plain call.
    postalDigitsLandInOrderAfterAClick_data();
}

// However the box is emptied by the keyboard, the caret waits on its first
// blank and the next digits go in from there.
void CardPageTest::postalBoxTakesDigitsAgainOnceEmptied()
{
    QFETCH(QString, box);
    QFETCH(int, page);
    QFETCH(int, subTab);
    Window w;
    w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"));
    w.pages()->setCurrentIndex(page);
    if (subTab >= 0)
        w.homeWork()->setCurrentIndex(subTab);
    QLineEdit *zip = w.find(box.toLatin1().constData());
    QVERIFY(zip->isVisible());
    zip->setFocus(Qt::TabFocusReason);

    // Two digits fill the first two places and leave the rest blank. They are then taken back one
    // at a time, the first of the two ways to empty the box.
    QTest::keyClicks(zip, QStringLiteral("12"));
    QCOMPARE(zip->displayText(), QStringLiteral("12_-____"));
    QTest::keyClick(zip, Qt::Key_Backspace);
    QTest::keyClick(zip, Qt::Key_Backspace);
    QCOMPARE(zip->displayText(), QStringLiteral("___-____"));
    // The text alone is not enough: with the caret left elsewhere the next digits would start in
    // the middle.
    QCOMPARE(zip->cursorPosition(), 0);
    QTest::keyClicks(zip, QStringLiteral("1000001"));
    QCOMPARE(zip->displayText(), QStringLiteral("100-0001"));
    // The box carries the name of its column in the property dataField, which lets one check serve
    // the home and the workplace boxes.
    QCOMPARE(w.addresses().text(zip->property("dataField").toString()), QStringLiteral("100-0001"));

    // The second way: everything is selected and removed by one key, which must also leave null in
    // the column and the caret at the start.
    QTest::keyClick(zip, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(zip, Qt::Key_Backspace);
    QCOMPARE(zip->displayText(), QStringLiteral("___-____"));
    QCOMPARE(zip->cursorPosition(), 0);
    QVERIFY(w.addresses().isNull(zip->property("dataField").toString()));
    QTest::keyClicks(zip, QStringLiteral("2345678"));
    QCOMPARE(zip->displayText(), QStringLiteral("234-5678"));
    QCOMPARE(w.addresses().text(zip->property("dataField").toString()), QStringLiteral("234-5678"));
}

void CardPageTest::bothMemosEditTheOneRemark()
{
    Window w;
    w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"));
    auto *home = w.find<QPlainTextEdit>("DBMemo1");
    home->setFocus();
    commit(home, QStringLiteral("年賀状"));
    // In a memo Return breaks the line; it must not move on to the next field as it does in the
    // single-line boxes.
    QTest::keyClick(home, Qt::Key_Return);
    commit(home, QStringLiteral("毎年"));
    QCOMPARE(w.addresses().text(u"Bikou"), QStringLiteral("年賀状\n毎年"));
    // The other memo was never touched. It shows the text because both are bound to the same
    // column.
    QCOMPARE(w.find<QPlainTextEdit>("DBMemo2")->toPlainText(), QStringLiteral("年賀状\n毎年"));
}

void CardPageTest::subTabFollowsTheDestination()
{
    Window w;
    w.addPerson(QStringLiteral("山田"), QStringLiteral("ヤマダ"), QStringLiteral("自宅"));
    auto *combo = w.find<QComboBox>("DBComboBoxSohusaki");
    QCOMPARE(w.homeWork()->currentIndex(), 0);

    // Picking a destination selects its sub-tab.
    combo->setFocus();
    // One step down in the list goes from 自宅 to 勤務先, as a user's own choice, which is what moves
    // the sub-tab.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("勤務先"));
    QCOMPARE(w.homeWork()->currentIndex(), 1);
    QCOMPARE(w.addresses().text(u"Sohusaki"), QStringLiteral("勤務先"));
    w.addresses().cancel();

    // Showing another record's destination does not; clicking the card's tab does.
    QCOMPARE(combo->currentText(), QStringLiteral("自宅"));
    QCOMPARE(w.homeWork()->currentIndex(), 1);
    QTabBar *tabs = w.pages()->tabBar();
    // Page 1 is already in front, so the page does not change; the click itself has to bring the
    // sub-tab in line.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(w.homeWork()->currentIndex(), 0);

    // An empty destination leaves the sub-tab as it is.
    w.homeWork()->setCurrentIndex(1);
    QVERIFY(w.addresses().edit());
    // With the destination empty there is nothing to follow, and sub-tab 1 chosen above must stay.
    w.addresses().clear(u"Sohusaki");
    QVERIFY(w.addresses().post());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(w.homeWork()->currentIndex(), 1);
}

void CardPageTest::navigatorsRefreshTheCountAndTheSubTab()
{
    using Answer = store::Prompter::Answer;
    Window w;
    w.addPerson(QStringLiteral("阿部"), QStringLiteral("アベ"), QStringLiteral("勤務先"));
    w.addPerson(QStringLiteral("上野"), QStringLiteral("ウエノ"), QStringLiteral("自宅"));
    // Goes through the toolbar buttons and not the dataset's own functions, because the refreshing
    // hangs on the click.
    auto click = [&](const char *name) {
        QTest::mouseClick(w.find<QToolButton>(name), Qt::LeftButton);
    };
    QLabel *count = w.find<QLabel>("LabelKensu");

    click("CaptionDBNavi2_First"); // from 上野, the last
    QCOMPARE(count->text(), QStringLiteral("件数：2"));
    // The first record is 阿部, whose destination is the workplace.
    QCOMPARE(w.homeWork()->currentIndex(), 1);

    // A new record is for home, and its sub-tab comes up.
    click("CaptionDBNavi2_Insert");
    QCOMPARE(w.addresses().state(), Dataset::State::Insert);
    QCOMPARE(w.homeWork()->currentIndex(), 0);
    // Posting it without a name is refused: nothing is refreshed.
    w.homeWork()->setCurrentIndex(1);
    click("CaptionDBNavi2_Post");
    QCOMPARE(w.prompter.messages.texts().last(), QStringLiteral("「氏名」が入力されていません。"));
    QCOMPARE(w.homeWork()->currentIndex(), 1);
    // The refused record is still being entered, so giving it a name is enough to post it with the
    // next click.
    commit(w.find("plKanaDBEdit1"), QStringLiteral("伊藤"));
    click("CaptionDBNavi2_Post");
    QCOMPARE(count->text(), QStringLiteral("件数：3"));
    QCOMPARE(w.homeWork()->currentIndex(), 0);

    // The photo navigator brings the sub-tab in line with the current address.
    w.homeWork()->setCurrentIndex(1);
    // Moving by the dataset's own function leaves the sub-tab alone. The last record is 上野, whose
    // destination is home.
    QVERIFY(w.addresses().last());
    click("CaptionDBNavi1_Insert");
    QCOMPARE(w.addresses().text(u"Sohusaki"), QStringLiteral("自宅"));
    QCOMPARE(w.homeWork()->currentIndex(), 0);

    // Cancel on the delete question keeps the record; OK deletes it.
    w.prompter.messages.answers = {Answer::Cancel};
    click("CaptionDBNavi2_Delete");
    QCOMPARE(count->text(), QStringLiteral("件数：3"));
    // One answer for each of the three deletions. After each one another record is current, so the
    // same button can be clicked until the count is 0.
    w.prompter.messages.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    for (int i = 0; i < 3; ++i)
        click("CaptionDBNavi2_Delete");
    QCOMPARE(count->text(), QStringLiteral("件数：0"));
    QCOMPARE(w.prompter.messages.texts().last(), QStringLiteral("レコードを削除しますか？"));
}

void CardPageTest::enterMovesThroughTheCard()
{
    Window w;
    w.addPerson(QStringLiteral("阿部"), QStringLiteral("アベ"), QStringLiteral("自宅"));
    QLineEdit *name = w.find("plKanaDBEdit1");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    // The focus moves while the key is handled, so it can be compared at once.
    QCOMPARE(QApplication::focusWidget(), w.find("DBEdit2"));
    // The caret goes to the end of what the field holds.
    QLineEdit *reading = w.find("DBEditHurigana");
    QTest::keyClick(w.find("DBEdit2"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), reading);
    // The selection may be removed after the focus has arrived, so this waits for it instead of
    // testing once.
    QTRY_VERIFY(!reading->hasSelectedText());
    // The reading アベ has two characters, which puts the caret at 2.
    QCOMPARE(reading->cursorPosition(), 2);
    // Shift turns the direction round: Enter, and Up below, lead back to the field before.
    QTest::keyClick(reading, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.find("DBEdit2"));
    QTest::keyClick(w.find("DBEdit2"), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), name);
    // Shift+Enter in the name field still moves forward.
    QTest::keyClick(name, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.find("DBEdit2"));
}

void CardPageTest::postalSearchButtonsSitBesideTheBoxes()
{
    Window w;
    // One row for home and one for the workplace: the sub-tab, then the names of the postal box,
    // its two search buttons and the first address line.
    struct Side {
        int subTab;
        const char *box, *zipFind, *addressFind, *line1;
    };
    const Side sides[] = {{0, "cxDBMaskEditZip", "BitBtnZipFind", "BitBtnAddrFind", "DBEditJitakuJusho"},
                          {1, "cxDBMaskEditKinmusaki", "BitBtnZipFindKinmusaki", "BitBtnAddrFindKinmusaki",
                           "DBEditKaishaJusho1"}};
    for (const Side &side : sides) {
        w.homeWork()->setCurrentIndex(side.subTab);
        // The widgets may have different parents, so all positions are worked out relative to this
        // one page before they are compared.
        QWidget *tab = w.homeWork()->currentWidget();
        QLineEdit *box = w.find(side.box);
        auto *zipFind = w.find<QPushButton>(side.zipFind);
        auto *addressFind = w.find<QPushButton>(side.addressFind);
        QCOMPARE(zipFind->text(), QStringLiteral("郵便番号から住所を検索する"));
        QCOMPARE(addressFind->text(), QStringLiteral("住所から郵便番号を検索する"));
        QVERIFY(addressFind->isVisible());
        // Both to the right of the box, the reverse search under the other, neither cut.
        const QRect boxRect(box->mapTo(tab, QPoint()), box->size());
        const QRect zipRect(zipFind->mapTo(tab, QPoint()), zipFind->size());
        const QRect addressRect(addressFind->mapTo(tab, QPoint()), addressFind->size());
        // right() of a QRect is the last column inside it, so a larger left edge means that the
        // two do not overlap. The same holds for bottom() below.
        QVERIFY(zipRect.left() > boxRect.right());
        QCOMPARE(addressRect.left(), zipRect.left());
        QVERIFY(addressRect.top() > zipRect.bottom());
        // The lower button reaches down towards the first address line and must not cover it.
        QVERIFY(!addressRect.intersects(QRect(w.find(side.line1)->mapTo(tab, QPoint()), w.find(side.line1)->size())));
        // Tab goes from the box through both searches to line 1.
        box->setFocus();
        // Each key goes to the widget that should have the focus by then, so a wrong tab order
        // fails at the step where it goes astray.
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), zipFind);
        QTest::keyClick(zipFind, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), addressFind);
        QTest::keyClick(addressFind, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.find(side.line1));
    }
}

// The tests need widgets but no application class of their own, so the standard main with a
// QApplication is enough.
QTEST_MAIN(CardPageTest)
#include "cardpage_test.moc"
