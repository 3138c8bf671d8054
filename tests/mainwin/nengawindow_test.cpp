#include "store/dtmjushoroku.h"
#include "store/nengarecord.h"
#include "store/nengaseason.h"
#include "windowsession.h"
#include "tests/support/testenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <optional>

using store::NengaMark;

namespace {

const int kSeason = store::seasonOf(QDate::currentDate());

// The window on a private profile, with a few addresses (all shown, home).
struct Window : TestProfile {
    std::optional<WindowSession> session;

    Window() { open(); }
    void open()
    {
        session.reset();
        session.emplace();
        session->show();
    }
    WindowSession &w() { return *session; }
    QString count() { return w().find<QLabel>("LabelKensu")->text(); }
    qint64 counterOf(const QString &name)
    {
        store::Dataset &t = w().addresses();
        for (int i = 0; i < t.recordCount(); ++i) {
            if (t.moveTo(i) && t.text(u"Simei") == name)
                return t.integer(u"Counter");
        }
        return -1;
    }
    void mark(const QString &name, int nendo, NengaMark which)
    {
        w().dataModule->nengaRecord().setMark(counterOf(name), nendo, which, true);
    }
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
};

void NengaWindowTest::startsAtTheSeasonWithMourningLeftOut()
{
    Window win;
    win.addFour();
    win.mark(QStringLiteral("伊藤"), kSeason, NengaMark::Mourning);
    win.mark(QStringLiteral("上野"), kSeason - 1, NengaMark::Mourning); // last year's: not this one's
    win.open();

    auto *season = win.w().find<QSpinBox>("SpinEditNendo");
    QCOMPARE(season->value(), kSeason);
    QCOMPARE(season->text(), store::seasonCaption(kSeason));
    QVERIFY(!season->accessibleName().isEmpty());
    QVERIFY(win.w().find<QCheckBox>("CheckBoxExcludeMochu")->isChecked());
    QCOMPARE(win.w().find<QComboBox>("ComboBoxNengaJoken")->currentText(), QStringLiteral("すべて"));
    QCOMPARE(win.count(), QStringLiteral("件数：3"));
    QCOMPARE(win.counterOf(QStringLiteral("伊藤")), -1);
}

void NengaWindowTest::excludeMourningFollowsTheCheckBox()
{
    Window win;
    win.addFour();
    win.mark(QStringLiteral("江口"), kSeason, NengaMark::Mourning);
    auto *box = win.w().find<QCheckBox>("CheckBoxExcludeMochu");
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QCOMPARE(win.count(), QStringLiteral("件数：4"));
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(win.count(), QStringLiteral("件数：3"));
    // The other selection controls keep the record's condition.
    win.w().click("CheckBoxInsatuTrue");
    win.w().click("CheckBoxInsatuTrue");
    QCOMPARE(win.count(), QStringLiteral("件数：3"));
}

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
    QCOMPARE(win.count(), QStringLiteral("件数：1"));
    QCOMPARE(win.w().addresses().text(u"Simei"), QStringLiteral("伊藤"));

    QTest::keyClick(combo, Qt::Key_Home);
    QCOMPARE(win.count(), QStringLiteral("件数：4"));
}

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
    QCOMPARE(win.count(), QStringLiteral("件数：0"));
}

void NengaWindowTest::cardHistoryFollowsTheAddressAndSeason()
{
    Window win;
    win.addFour();
    win.mark(QStringLiteral("阿部"), kSeason, NengaMark::Sent);
    win.mark(QStringLiteral("阿部"), kSeason - 2, NengaMark::Mourning);
    win.mark(QStringLiteral("伊藤"), kSeason - 1, NengaMark::Received);
    win.w().dataModule->nengaRecord().setMarks(win.counterOf(QStringLiteral("伊藤")), kSeason - 4,
                                                store::NengaMarks{.sent = true, .memo = QStringLiteral("寒中見舞い")});
    QVERIFY(win.w().addresses().moveTo(0));

    win.w().find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(1);
    auto *pages = win.w().find<QTabWidget>("cxPageControlJitakuKinmusaki");
    const auto showHistory = [pages] {
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
    };
    showHistory();
    auto *history = win.w().find<QTableWidget>("NengaHistory");
    QVERIFY(history->isVisible());
    // One line per year, newest first: 年, 出, 受, 喪, メモ.
    const auto line = [history](int row) {
        QStringList cells;
        for (int column = 0; column < history->columnCount(); ++column)
            cells << history->item(row, column)->text();
        return cells.join(u'|');
    };
    QCOMPARE(win.w().addresses().text(u"Simei"), QStringLiteral("阿部"));
    QCOMPARE(line(0), QStringLiteral("%1年|○|||").arg(kSeason));
    QCOMPARE(line(2), QStringLiteral("%1年|||○|").arg(kSeason - 2));
    QCOMPARE(line(4), QStringLiteral("%1年||||").arg(kSeason - 4));

    // The next address, with the navigator's key.
    win.w().click("CaptionDBNavi2_Next");
    QVERIFY(history->isVisible());
    QCOMPARE(win.w().addresses().text(u"Simei"), QStringLiteral("伊藤"));
    QCOMPARE(line(0), QStringLiteral("%1年||||").arg(kSeason));
    QCOMPARE(line(1), QStringLiteral("%1年||○||").arg(kSeason - 1));
    QCOMPARE(line(4), QStringLiteral("%1年|○|||寒中見舞い").arg(kSeason - 4));

    // A season a year back reaches one year further.
    auto *season = win.w().find<QSpinBox>("SpinEditNendo");
    season->setFocus(Qt::OtherFocusReason);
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

QTEST_MAIN(NengaWindowTest)
#include "nengawindow_test.moc"
