/*
 * Checks how the yearly card record (sent, received, mourning) shows up across the main window: in
 * the selection controls, the card's history page, the list's check columns and the arrivals
 * dialog. Tests write marks straight into the record, then work a control or reopen the window so
 * that the selection is applied to them, and compare the count label, the cells or the record
 * itself. Years are relative to the season of today, so the tests do not depend on the date they
 * run. The mark of one season must not leak into another, which is why several tests also mark a
 * neighbouring year.
 */
#include "store/dtmjushoroku.h"
#include "store/nengarecord.h"
#include "store/nengaseason.h"
#include "store/sqlitedb.h"
#include "windowsession.h"
#include "tests/support/testenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <optional>

using store::NengaMark;

namespace {

// Worked out once at start-up, from the same date the window takes its starting season from; the
// tests add or subtract years from it.
const int kSeason = store::seasonOf(QDate::currentDate());

// The window on a private profile, with a few addresses (all shown, home).
struct Window : TestProfile {
    // Optional so that the window can be closed and opened again on the same profile. As a member
    // it is destroyed before the profile in the base class.
    std::optional<WindowSession> session;

    Window() { open(); }
    void open()
    {
        // The old session is gone before the new one is built, so two sessions never share the
        // profile.
        session.reset();
        session.emplace();
        session->show();
    }
    WindowSession &w() { return *session; }
    QString count() { return w().find<QLabel>("LabelKensu")->text(); }
    // Of any address in the book, shown or not.
    qint64 counterOf(const QString &name)
    {
        store::SqliteStatement query =
            w().dataModule->database().prepare(QStringLiteral("SELECT Counter FROM Jusho.Jusho WHERE Simei = ?"));
        // Parameters are bound from 1 while result columns count from 0. A name not in the book
        // gives -1; of several addresses with one name the first row returned is taken.
        query.bindText(1, name);
        return query.step() ? query.columnInt(0) : -1;
    }
    // Walks the window's own dataset, so it sees what the selection left in. It moves the current
    // record: afterwards that is the match or, without one, the last record tried.
    bool isShown(const QString &name)
    {
        store::Dataset &t = w().addresses();
        for (int i = 0; i < t.recordCount(); ++i) {
            if (t.moveTo(i) && t.text(u"Simei") == name)
                return true;
        }
        return false;
    }
    // Goes past the window's controls. A test that counts afterwards first reopens the window or
    // changes a selection control, so that the selection is made with the new marks.
    void mark(const QString &name, int nendo, NengaMark which)
    {
        w().dataModule->nengaRecord().setMark(counterOf(name), nendo, which, true);
    }
    // Added in reading order, so 阿部 is the first address in the tests that rely on the order.
    void addFour()
    {
        for (const char *name : {"阿部", "伊藤", "上野", "江口"})
            w().addPerson(QString::fromUtf8(name));
    }
};

} // namespace

class NengaWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsAtTheSeasonWithMourningLeftOut();
    void excludeMourningFollowsTheCheckBox();
    void replySelectionsFollowTheCombo();
    void seasonChangeMovesEverySelection();
    void cardHistoryFollowsTheAddressAndSeason();
    void listMarkColumnsShowAndWriteTheSeason();
    void listMarkRefusedWhileTheRecordIsReadOnly();
    void arrivalsWindowTicksReceivedAndSaysWhetherSent();
    void arrivalsWindowRefusesWhileTheRecordIsReadOnly();
};

// Of four addresses only 伊藤 is in mourning this season, so 4 - 1 = 3 are shown; 上野 has the same
// mark a year earlier and stays.
void NengaWindowTest::startsAtTheSeasonWithMourningLeftOut()
{
    Window win;
    win.addFour();
    win.mark(QStringLiteral("伊藤"), kSeason, NengaMark::Mourning);
    win.mark(QStringLiteral("上野"), kSeason - 1, NengaMark::Mourning); // last year's: not this one's
    // The marks were made with the window already up, and the test is about the state it starts
    // in, so it is opened afresh.
    win.open();

    auto *season = win.w().find<QSpinBox>("SpinEditNendo");
    QCOMPARE(season->value(), kSeason);
    QCOMPARE(season->text(), store::seasonCaption(kSeason));
    QVERIFY(!season->accessibleName().isEmpty());
    QVERIFY(win.w().find<QCheckBox>("CheckBoxExcludeMochu")->isChecked());
    QCOMPARE(win.w().find<QComboBox>("ComboBoxNengaJoken")->currentText(), QStringLiteral("すべて"));
    QCOMPARE(win.count(), QStringLiteral("件数：3"));
    QVERIFY(!win.isShown(QStringLiteral("伊藤")));
}

void NengaWindowTest::excludeMourningFollowsTheCheckBox()
{
    Window win;
    win.addFour();
    win.mark(QStringLiteral("江口"), kSeason, NengaMark::Mourning);
    auto *box = win.w().find<QCheckBox>("CheckBoxExcludeMochu");
    // The box starts checked, so the first click lets 江口 back in (4) and the second leaves that
    // address out again (3).
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QCOMPARE(win.count(), QStringLiteral("件数：4"));
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(win.count(), QStringLiteral("件数：3"));
    // The other selection controls keep the record's condition.
    win.w().click("CheckBoxInsatuTrue");
    win.w().click("CheckBoxInsatuTrue");
    // Still 4 - 1: had the other control built its selection without the mourning condition, 江口
    // would be back and the count 4.
    QCOMPARE(win.count(), QStringLiteral("件数：3"));
}

// The marks cover the combinations that matter: received alone (阿部), sent alone (伊藤), both (上野),
// and received while in mourning (江口). A reply is due where a card was received and none sent,
// which fits 阿部 and 江口; the mourning box then takes 江口 out, leaving 1.
void NengaWindowTest::replySelectionsFollowTheCombo()
{
    Window win;
    win.addFour();
    win.mark(QStringLiteral("阿部"), kSeason, NengaMark::Received); // to answer
    win.mark(QStringLiteral("伊藤"), kSeason, NengaMark::Sent);     // sent, nothing came
    win.mark(QStringLiteral("上野"), kSeason, NengaMark::Sent);
    win.mark(QStringLiteral("上野"), kSeason, NengaMark::Received);
    win.mark(QStringLiteral("江口"), kSeason, NengaMark::Received);
    win.mark(QStringLiteral("江口"), kSeason, NengaMark::Mourning);

    auto *combo = win.w().find<QComboBox>("ComboBoxNengaJoken");
    combo->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("返信が必要"));
    QCOMPARE(win.count(), QStringLiteral("件数：1"));
    QCOMPARE(win.w().addresses().text(u"Simei"), QStringLiteral("阿部"));
    // A reply to a family in mourning is still owed once mourning is not left out.
    QTest::mouseClick(win.w().find<QCheckBox>("CheckBoxExcludeMochu"), Qt::LeftButton);
    QCOMPARE(win.count(), QStringLiteral("件数：2"));

    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("出したが届いていない"));
    // Sent without received fits 伊藤 alone; 上野 has both marks and drops out.
    QCOMPARE(win.count(), QStringLiteral("件数：1"));
    QCOMPARE(win.w().addresses().text(u"Simei"), QStringLiteral("伊藤"));

    QTest::keyClick(combo, Qt::Key_Home);
    // Home returns to すべて, and with the mourning box still off all four addresses are shown.
    QCOMPARE(win.count(), QStringLiteral("件数：4"));
}

// All marks lie in the coming season. One step up leaves out 阿部 for mourning, 4 - 1 = 3, and the
// reply selection then finds 伊藤 alone.
void NengaWindowTest::seasonChangeMovesEverySelection()
{
    Window win;
    win.addFour();
    win.mark(QStringLiteral("阿部"), kSeason + 1, NengaMark::Mourning);
    win.mark(QStringLiteral("伊藤"), kSeason + 1, NengaMark::Received);
    auto *season = win.w().find<QSpinBox>("SpinEditNendo");
    season->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(season, Qt::Key_Up);
    QCOMPARE(season->value(), kSeason + 1);
    QCOMPARE(season->text(), store::seasonCaption(kSeason + 1));
    QCOMPARE(win.count(), QStringLiteral("件数：3"));
    auto *combo = win.w().find<QComboBox>("ComboBoxNengaJoken");
    combo->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(win.count(), QStringLiteral("件数：1"));
    // Back to the season of today: nothing recorded there.
    season->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(season, Qt::Key_Down);
    // The combo still asks for replies due, so an empty season gives 0 and not 4.
    QCOMPARE(win.count(), QStringLiteral("件数：0"));
}

void NengaWindowTest::cardHistoryFollowsTheAddressAndSeason()
{
    Window win;
    win.addFour();
    win.mark(QStringLiteral("阿部"), kSeason, NengaMark::Sent);
    win.mark(QStringLiteral("阿部"), kSeason - 2, NengaMark::Mourning);
    win.mark(QStringLiteral("伊藤"), kSeason - 1, NengaMark::Received);
    // Sets the whole entry in one call, the memo included, which mark() can't do; the fields not
    // named here keep their defaults.
    win.w().dataModule->nengaRecord().setMarks(win.counterOf(QStringLiteral("伊藤")), kSeason - 4,
                                                store::NengaMarks{.sent = true, .memo = QStringLiteral("寒中見舞い")});
    // Makes 阿部 the current address before the history page is opened, since the page follows the
    // current record.
    QVERIFY(win.w().addresses().moveTo(0));

    win.w().find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(1);
    auto *pages = win.w().find<QTabWidget>("cxPageControlJitakuKinmusaki");
    // Clicks the third tab of the inner page control as a user would, aiming at the middle of its
    // rectangle in the tab bar.
    const auto showHistory = [pages] {
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
    };
    showHistory();
    auto *history = win.w().find<QTableWidget>("NengaHistory");
    QVERIFY(history->isVisible());
    // One line per year, newest first: 年, 出, 受, 喪, メモ.
    const auto line = [history](int row) {
        // Joins the cells of a row with bars, so an empty cell still shows: a year with a card
        // sent and nothing else reads as the year, |○| and two more bars. The table is read anew
        // on each call and so follows the current address.
        QStringList cells;
        for (int column = 0; column < history->columnCount(); ++column)
            cells << history->item(row, column)->text();
        return cells.join(u'|');
    };
    QCOMPARE(win.w().addresses().text(u"Simei"), QStringLiteral("阿部"));
    // The row number is the number of years back from the chosen season: row 0 is kSeason, row 2
    // is kSeason - 2.
    QCOMPARE(line(0), QStringLiteral("%1年|○|||").arg(kSeason));
    QCOMPARE(line(2), QStringLiteral("%1年|||○|").arg(kSeason - 2));
    QCOMPARE(line(4), QStringLiteral("%1年||||").arg(kSeason - 4));

    // The next address, with the navigator's key.
    win.w().click("CaptionDBNavi2_Next");
    QVERIFY(history->isVisible());
    QCOMPARE(win.w().addresses().text(u"Simei"), QStringLiteral("伊藤"));
    // 伊藤 has nothing in the current season, so the ○ that 阿部 had in this row must be gone.
    QCOMPARE(line(0), QStringLiteral("%1年||||").arg(kSeason));
    QCOMPARE(line(1), QStringLiteral("%1年||○||").arg(kSeason - 1));
    QCOMPARE(line(4), QStringLiteral("%1年|○|||寒中見舞い").arg(kSeason - 4));

    // A season a year back reaches one year further.
    auto *season = win.w().find<QSpinBox>("SpinEditNendo");
    season->setFocus(Qt::OtherFocusReason);
    // Each year moves up one row: the entry of kSeason - 4 goes from row 4 to row 3, and the
    // mourning of 阿部 from row 2 to row 1.
    QTest::keyClick(season, Qt::Key_Down);
    QCOMPARE(season->value(), kSeason - 1);
    // The selection applied anew starts at the first address again.
    QVERIFY(history->isVisible());
    QCOMPARE(win.w().addresses().text(u"Simei"), QStringLiteral("阿部"));
    QCOMPARE(line(0), QStringLiteral("%1年||||").arg(kSeason - 1));
    QCOMPARE(line(1), QStringLiteral("%1年|||○|").arg(kSeason - 2));
    win.w().click("CaptionDBNavi2_Next");
    QCOMPARE(line(0), QStringLiteral("%1年||○||").arg(kSeason - 1));
    QCOMPARE(line(3), QStringLiteral("%1年|○|||寒中見舞い").arg(kSeason - 4));
}

namespace {

// The list's check column of a record mark, by its caption.
int markColumn(QTableView *list, const QString &caption)
{
    // Looks the column up by its exact caption, so the tests do not hold a fixed number; -1 means
    // no column has it.
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        if (list->model()->headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    }
    return -1;
}

// Compares the text of column 2, where the list has the name. The row holds for the present
// selection and order; -1 means the address is not listed.
int rowOf(QTableView *list, const QString &name)
{
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        if (list->model()->index(r, 2).data().toString() == name)
            return r;
    }
    return -1;
}

// The cell is scrolled into view first, as a cell outside the view has no place to click.
// visualRect is in viewport coordinates, and the viewport is the widget that takes a table's mouse
// events, so the click goes there.
void clickCell(QTableView *list, const QModelIndex &cell)
{
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
}

// A cell without a check state gives an invalid value, which toInt turns into 0, the same as
// Unchecked. The Checked comparisons are therefore the ones that prove a check box is there.
Qt::CheckState shown(const QModelIndex &cell)
{
    return Qt::CheckState(cell.data(Qt::CheckStateRole).toInt());
}

} // namespace

void NengaWindowTest::listMarkColumnsShowAndWriteTheSeason()
{
    Window win;
    win.addFour();
    win.mark(QStringLiteral("伊藤"), kSeason, NengaMark::Sent);
    win.mark(QStringLiteral("上野"), kSeason - 1, NengaMark::Received);
    // Mourning is no longer left out, so the 喪 ticked for 阿部 further down can't take that row off
    // the list in the middle of the test.
    QTest::mouseClick(win.w().find<QCheckBox>("CheckBoxExcludeMochu"), Qt::LeftButton);
    auto *list = win.w().find<QTableView>("cxGrid1DBBandedTableView1");
    const int sent = markColumn(list, QStringLiteral("出"));
    const int received = markColumn(list, QStringLiteral("受"));
    const int mourning = markColumn(list, QStringLiteral("喪"));
    // At the right, after every field, in this order.
    QCOMPARE(mourning, list->model()->columnCount() - 1);
    QCOMPARE(received, mourning - 1);
    QCOMPARE(sent, mourning - 2);
    QVERIFY(list->columnWidth(sent) > 0 && list->columnWidth(sent) < 60);

    // Looks up the row on every call, so a cell is still found after a click or a season change
    // has reloaded the list.
    const auto cell = [&](const char *name, int column) {
        return list->model()->index(rowOf(list, QString::fromUtf8(name)), column);
    };
    QCOMPARE(shown(cell("伊藤", sent)), Qt::Checked);
    QCOMPARE(shown(cell("上野", received)), Qt::Unchecked); // last year's

    // A click ticks 受 in the record at once, without editing the address.
    clickCell(list, cell("阿部", received));
    // The record is asked before the cell, so a tick that was merely drawn would not pass.
    QCOMPARE(win.w().dataModule->nengaRecord().marks(win.counterOf(QStringLiteral("阿部")), kSeason).received, true);
    QCOMPARE(shown(cell("阿部", received)), Qt::Checked);
    // Browse means that no edit of the address was begun, so there is nothing to post or cancel.
    QCOMPARE(win.w().addresses().state(), store::Dataset::State::Browse);
    // Space on the current cell takes it off again, and marks 喪 on the next column.
    list->setFocus(Qt::OtherFocusReason);
    // Space acts on the current cell, which is set outright here; Right then moves from 受 to 喪.
    list->setCurrentIndex(cell("阿部", received));
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(shown(cell("阿部", received)), Qt::Unchecked);
    QTest::keyClick(list, Qt::Key_Right);
    QTest::keyClick(list, Qt::Key_Space);
    // Compares the whole entry: 喪 is set, and 受 must be off again in the record as well as on the
    // screen.
    QCOMPARE(win.w().dataModule->nengaRecord().marks(win.counterOf(QStringLiteral("阿部")), kSeason),
             (store::NengaMarks{.mourning = true, .memo = {}}));

    // Last season's marks, once the season goes back a year.
    auto *season = win.w().find<QSpinBox>("SpinEditNendo");
    season->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(season, Qt::Key_Down);
    // The three cells now show kSeason - 1, where 上野 has the one mark; those of 伊藤 and 阿部 belong
    // to kSeason.
    QCOMPARE(shown(cell("上野", received)), Qt::Checked);
    QCOMPARE(shown(cell("伊藤", sent)), Qt::Unchecked);
    QCOMPARE(shown(cell("阿部", mourning)), Qt::Unchecked);
    QVERIFY(win.w().prompter.messages.messages.isEmpty());
}

void NengaWindowTest::listMarkRefusedWhileTheRecordIsReadOnly()
{
    Window win;
    win.addFour();
    // The wording is free: the record is handed this text as its reason, and the window must pass
    // on the same text unchanged.
    const QString refusal = QStringLiteral("/book は読み取り専用です。変更は保存できません。");
    win.w().dataModule->nengaRecord().refuseWrites(refusal);
    auto *list = win.w().find<QTableView>("cxGrid1DBBandedTableView1");
    // Found once and used again after the click, which holds as long as a refused tick does not
    // reset the model.
    const QModelIndex cell =
        list->model()->index(rowOf(list, QStringLiteral("江口")), markColumn(list, QStringLiteral("出")));
    clickCell(list, cell);
    QCOMPARE(win.w().prompter.messages.texts(), QStringList{refusal});
    QCOMPARE(shown(cell), Qt::Unchecked);
    win.w().dataModule->nengaRecord().refuseWrites(QString());
    QCOMPARE(win.w().dataModule->nengaRecord().marks(win.counterOf(QStringLiteral("江口")), kSeason),
             store::NengaMarks{});
}

namespace {

// The click returns with the dialog still open, so the test works the dialog directly and needs no
// hook. The wait lets the window appear before typeSearch asks for the focus; nullptr means it was
// not exposed in time, which callers must check.
QDialog *openArrivals(Window &win)
{
    win.w().click("BitBtnNengaUketori");
    auto *dialog = win.w().find<QDialog>("FormNengaUketori");
    if (!QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

QString text(QDialog *dialog, const char *label)
{
    return dialog->findChild<QLabel *>(QString::fromLatin1(label))->text();
}

// Types into the search field as the input method delivers Japanese, replacing
// what is selected there.
void typeSearch(QDialog *dialog, const QString &typed)
{
    auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("EditSagasu"));
    // The text goes to the field whatever has the focus, so this check is what proves that a user
    // could go on typing without clicking there first.
    QVERIFY(search->hasFocus());
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack
    // and the matches can be compared right after the call.
    QInputMethodEvent event;
    event.setCommitString(typed);
    QCoreApplication::sendEvent(search, &event);
}

} // namespace

// Follows one sitting with the arrivals dialog: tick by reading, tick the second match, take it
// back, tick by name, then close and see the main window catch up. The running totals matter, as
// each step builds on the marks left by the one before.
void NengaWindowTest::arrivalsWindowTicksReceivedAndSaysWhetherSent()
{
    Window win;
    win.w().addPerson(QStringLiteral("阿部　一郎"), QStringLiteral("アベ　イチロウ"));
    win.w().addPerson(QStringLiteral("伊藤　花子"), QStringLiteral("イトウ　ハナコ"));
    win.w().addPerson(QStringLiteral("伊藤　次郎"), QStringLiteral("イトウ　ジロウ"));
    win.w().addPerson(QStringLiteral("上野　三郎"), QStringLiteral("ウエノ　サブロウ"));
    win.mark(QStringLiteral("伊藤　次郎"), kSeason, NengaMark::Sent);
    auto *combo = win.w().find<QComboBox>("ComboBoxNengaJoken");
    combo->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(combo, Qt::Key_Down); // 返信が必要: nobody yet
    QCOMPARE(win.count(), QStringLiteral("件数：0"));

    QDialog *dialog = openArrivals(win);
    QVERIFY(dialog);
    QVERIFY(dialog->windowTitle().contains(store::seasonCaption(kSeason)));
    auto *matches = dialog->findChild<QTableWidget *>(QStringLiteral("GridKouho"));
    const auto names = [matches] {
        QStringList shown;
        for (int row = 0; row < matches->rowCount(); ++row)
            shown << matches->item(row, 0)->text();
        return shown;
    };

    // A reading in hiragana lists both in reading order, the first highlighted.
    typeSearch(dialog, QStringLiteral("いとう"));
    // 花子 was added before 次郎, yet 次郎 comes first, as ジロウ sorts before ハナコ. The hiragana typed has
    // to match readings stored in katakana.
    QCOMPARE(names(), (QStringList{QStringLiteral("伊藤　次郎"), QStringLiteral("伊藤　花子")}));
    QCOMPARE(text(dialog, "LabelKensu"), QStringLiteral("2 件"));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    // The tick adds 受 and must leave the earlier 出 standing.
    QCOMPARE(win.w().dataModule->nengaRecord().marks(win.counterOf(QStringLiteral("伊藤　次郎")), kSeason),
             (store::NengaMarks{.sent = true, .received = true, .mourning = false, .memo = {}}));
    QVERIFY(text(dialog, "LabelKekka").contains(QStringLiteral("伊藤　次郎 様：「受」を付けました。年賀状は出しています。")));
    QCOMPARE(matches->item(0, 5)->text(), QStringLiteral("○"));
    QVERIFY(dialog->isVisible());

    // The same reading again replaces what was typed; Down picks the second,
    // to whom no card went: that stands out.
    typeSearch(dialog, QStringLiteral("イトウ"));
    QCOMPARE(names().size(), 2);
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Down);
    // Enter is the key of the number pad, Return the main one used above; both must tick.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Enter);
    const QString outcome = text(dialog, "LabelKekka");
    QVERIFY(outcome.contains(QStringLiteral("伊藤　花子 様：「受」を付けました。")));
    // The label holds rich text, so the emphasis is checked in its markup.
    QVERIFY(outcome.contains(QStringLiteral("font-weight:bold\">出していません")));
    // Received are 次郎 and 花子, 2; of these 次郎 was sent a card, so a reply is due to 花子 alone.
    QCOMPARE(text(dialog, "LabelNengaKensu"), QStringLiteral("受 2 件　返信が必要 1 件"));

    // A wrong card taken back; nothing typed ticks nobody.
    auto *undo = dialog->findChild<QPushButton *>(QStringLiteral("BitBtnTorikeshi"));
    QVERIFY(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(win.w().dataModule->nengaRecord().marks(win.counterOf(QStringLiteral("伊藤　花子")), kSeason),
             store::NengaMarks{});
    QVERIFY(!undo->isEnabled());
    QCOMPARE(text(dialog, "LabelNengaKensu"), QStringLiteral("受 1 件　返信が必要 0 件"));
    auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("EditSagasu"));
    // Selected by hand so that the new text replaces the old one and is not joined to it. The call
    // after it also checks that the undo click left the focus in the field.
    search->selectAll();
    typeSearch(dialog, QStringLiteral("阿部"));
    QCOMPARE(names(), QStringList{QStringLiteral("阿部　一郎")});
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    search->clear();
    QTest::keyClick(search, Qt::Key_Return);
    // 次郎 and 阿部 make 2; the Return on the emptied field added nobody.
    QCOMPARE(win.w().dataModule->nengaRecord().counts(kSeason).received, 2);

    // Closed, the window's list and selection show what came.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
    // Waits through the event loop until the dialog object itself is gone, as closing and deletion
    // need not happen within the key press.
    QTRY_VERIFY(!win.w().form->findChild<QDialog *>(QStringLiteral("FormNengaUketori")));
    QCOMPARE(win.count(), QStringLiteral("件数：1")); // 阿部 is owed an answer
    auto *list = win.w().find<QTableView>("cxGrid1DBBandedTableView1");
    // Row 0 is the one row left in the reply selection, 阿部, and its 受 cell shows the tick made in
    // the dialog.
    QCOMPARE(shown(list->model()->index(0, markColumn(list, QStringLiteral("受")))), Qt::Checked);
    QVERIFY(win.w().prompter.messages.messages.isEmpty());
}

void NengaWindowTest::arrivalsWindowRefusesWhileTheRecordIsReadOnly()
{
    Window win;
    win.addFour();
    const QString refusal = QStringLiteral("/book は読み取り専用です。変更は保存できません。");
    win.w().dataModule->nengaRecord().refuseWrites(refusal);
    QDialog *dialog = openArrivals(win);
    QVERIFY(dialog);
    // addFour gives no readings, so the search here is by the name itself.
    typeSearch(dialog, QStringLiteral("江口"));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    QCOMPARE(win.w().prompter.messages.texts(), QStringList{refusal});
    // The outcome label must not name 江口, as it would after a tick that was stored.
    QVERIFY(!text(dialog, "LabelKekka").contains(QStringLiteral("江口")));
    dialog->close();
}

QTEST_MAIN(NengaWindowTest)
#include "nengawindow_test.moc"
