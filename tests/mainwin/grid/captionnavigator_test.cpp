/*
 * Presses the buttons of the record navigator over a real dataset and checks which buttons are
 * enabled, what happens to the records and which clicks get reported. A NavigatorFixture puts the
 * navigator above an address grid in one window and collects the reported clicks in order. Neither
 * widget has a dataset at first: a test attaches the navigator itself, and the grid too when cell
 * editing matters. Questions and refusals go through the scripted prompter, so a test sets its
 * answers before pressing and reads the messages afterwards.
 */
#include "addressbookfixture.h"
#include "mainwin/grid/addresslistgrid.h"
#include "mainwin/grid/captionnavigator.h"
#include "mainwin/grid/datasettablemodel.h"
#include "gridtesthost.h"

#include <QHBoxLayout>
#include <QTest>
#include <QToolButton>

using mainwin::CaptionNavigator;
using mainwin::NavigatorButton;
using State = store::Dataset::State;

namespace {

// A navigator named as the window names it, over the address table, with the
// buttons it reported clicked.
struct NavigatorFixture {
    // Declared first so that it is destroyed last, after the window whose widgets use its dataset
    // and prompter.
    AddressBook book;
    QWidget *content = new QWidget;
    CaptionNavigator *navigator = nullptr;
    mainwin::AddressListGrid *grid = nullptr;
    // The host receives content while it is still empty; the constructor body then fills it with
    // the navigator and the grid.
    GridTestHost host{content, QSize(800, 360)};
    QList<NavigatorButton> clicked;

    explicit NavigatorFixture(int count, CaptionNavigator::Look look = CaptionNavigator::Look::Captioned,
                              const char *name = "CaptionDBNavi2")
    {
        book.addMany(count);
        auto *column = new QVBoxLayout(content);
        navigator = new CaptionNavigator(book.prompter, look);
        navigator->setObjectName(QString::fromLatin1(name));
        column->addWidget(navigator);
        grid = new mainwin::AddressListGrid;
        column->addWidget(grid);
        // The lambda keeps a pointer to this fixture, so the fixture must not be copied or moved
        // once it is built.
        QObject::connect(navigator, &CaptionNavigator::clicked, [this](NavigatorButton b) { clicked << b; });
    }
    QToolButton *button(const char *suffix) const
    {
        // A button is named after its navigator, for example CaptionDBNavi2_First, so the object
        // name has to be set before buttons are looked up.
        return navigator->findChild<QToolButton *>(navigator->objectName() + u'_' + QString::fromLatin1(suffix));
    }
    void press(const char *suffix) { QTest::mouseClick(button(suffix), Qt::LeftButton); }
    // Gives one character per button, the first letter of its name when enabled and a dash when
    // not. P occurs twice, for Prior in second place and Post in seventh, so the position counts.
    // Edit and Refresh are left out because they are hidden.
    QString enabled() const
    {
        QString letters;
        for (const char *name : {"First", "Prior", "Next", "Last", "Insert", "Delete", "Post", "Cancel"})
            letters += button(name)->isEnabled() ? QChar::fromLatin1(name[0]) : u'-';
        return letters;
    }
    store::Dataset &t() { return book.addresses(); }
};

} // namespace

class CaptionNavigatorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsEightCaptionedButtons();
    void buttonsFollowThePositionAndState();
    void addAndPostReportTheirClicks();
    void refusedPostIsNotReported();
    void deleteAsksAndReportsEvenWhenCalledOff();
    void postTakesWhatAGridCellHoldsAndCancelDropsIt();
    void iconOnlyNavigatorOverThePhotos();
};

void CaptionNavigatorTest::showsEightCaptionedButtons()
{
    NavigatorFixture f(0);
    QStringList shown;
    for (const char *name : {"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post", "Cancel", "Refresh"}) {
        QToolButton *b = f.button(name);
        QVERIFY2(b, name);
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(!b->icon().isNull());
        // The window is not shown in this test, so isVisible() would be false for all buttons.
        // isHidden() asks for the button's own setting.
        if (!b->isHidden())
            shown << b->text();
    }
    QCOMPARE(shown.join(u','), QStringLiteral("最初,前,次,最後,追加,削除,登録,取消"));
    QCOMPARE(f.button("Edit")->text(), QStringLiteral("編集"));
    QCOMPARE(f.button("Refresh")->text(), QStringLiteral("更新"));
    // Without a table nothing can be pressed.
    QCOMPARE(f.enabled(), QStringLiteral("--------"));
}

void CaptionNavigatorTest::buttonsFollowThePositionAndState()
{
    NavigatorFixture f(3);
    f.navigator->setDataset(&f.t());
    QVERIFY(f.host.show());
    f.t().first();
    // On the first of three records there is nowhere to go back to, and without a pending change
    // there is nothing to store or cancel.
    QCOMPARE(f.enabled(), QStringLiteral("--NLID--"));
    f.press("Next");
    QCOMPARE(f.t().currentIndex(), 1);
    QCOMPARE(f.enabled(), QStringLiteral("FPNLID--"));
    f.press("Last");
    QCOMPARE(f.t().currentIndex(), 2);
    QCOMPARE(f.enabled(), QStringLiteral("FP--ID--"));
    // Prior goes from 2 to 1 and First from 1 to 0, so both have a move to make.
    f.press("Prior");
    f.press("First");
    QCOMPARE(f.t().currentIndex(), 0);
    QVERIFY(f.t().edit());
    // An edit switches Post and Cancel on and leaves moving, adding and deleting available.
    QCOMPARE(f.enabled(), QStringLiteral("--NLIDPC"));
    // The list has four entries: first() and edit() were called on the dataset directly and are
    // not reported as clicks.
    QCOMPARE(f.clicked, QList<NavigatorButton>({NavigatorButton::Next, NavigatorButton::Last, NavigatorButton::Prior,
                                                NavigatorButton::First}));
}

void CaptionNavigatorTest::addAndPostReportTheirClicks()
{
    NavigatorFixture f(2);
    f.navigator->setDataset(&f.t());
    QVERIFY(f.host.show());
    f.press("Insert");
    QCOMPARE(f.t().state(), State::Insert);
    // A new record begins with 自宅 as its destination before anything is typed.
    QCOMPARE(f.t().text(u"Sohusaki"), QStringLiteral("自宅"));
    f.t().setText(u"Simei", QStringLiteral("新しい人"));
    f.press("Post");
    QCOMPARE(f.t().state(), State::Browse);
    QCOMPARE(f.t().recordCount(), 3);
    QCOMPARE(f.clicked, QList<NavigatorButton>({NavigatorButton::Insert, NavigatorButton::Post}));
    QCOMPARE(f.enabled().right(2), QStringLiteral("--"));
}

void CaptionNavigatorTest::refusedPostIsNotReported()
{
    NavigatorFixture f(2);
    f.navigator->setDataset(&f.t());
    QVERIFY(f.host.show());
    f.book.beginNamelessRecord();
    f.press("Post");
    // Next has to store the record before it can move, so it meets the same refusal as Post. That
    // makes two messages and no reported click.
    f.press("Next");
    QCOMPARE(f.book.prompter.texts(), QStringList(2, QStringLiteral("「氏名」が入力されていません。")));
    QCOMPARE(f.t().state(), State::Insert);
    QVERIFY(f.clicked.isEmpty());
    // Cancel drops the record without asking for a name, so it works where Post and Next were
    // refused.
    f.press("Cancel");
    QCOMPARE(f.t().state(), State::Browse);
    QCOMPARE(f.clicked, QList<NavigatorButton>{NavigatorButton::Cancel});
}

void CaptionNavigatorTest::deleteAsksAndReportsEvenWhenCalledOff()
{
    NavigatorFixture f(1);
    f.navigator->setDataset(&f.t());
    QVERIFY(f.host.show());
    // The answers are used in order: the first Delete is called off, the second is confirmed.
    f.book.prompter.answers = {store::Prompter::Answer::Cancel, store::Prompter::Answer::Yes};
    f.press("Delete");
    QCOMPARE(f.book.prompter.texts(), QStringList{QStringLiteral("レコードを削除しますか？")});
    QCOMPARE(f.t().recordCount(), 1);
    f.press("Delete");
    QCOMPARE(f.t().recordCount(), 0);
    // Both presses are reported although one deleted nothing. A receiver cannot take this click as
    // proof that a record is gone.
    QCOMPARE(f.clicked, QList<NavigatorButton>({NavigatorButton::Delete, NavigatorButton::Delete}));
    // With no records left, adding is the sole action open.
    QCOMPARE(f.enabled(), QStringLiteral("----I---"));
}

void CaptionNavigatorTest::postTakesWhatAGridCellHoldsAndCancelDropsIt()
{
    NavigatorFixture f(3);
    f.navigator->setDataset(&f.t());
    f.grid->setDataset(&f.t());
    QVERIFY(f.host.show());
    f.t().first();
    const int address = f.grid->tableModel()->columnOf(u"Jusho1");
    f.grid->scrollTo(f.grid->model()->index(0, address));

    GridTestHost::clickCell(f.grid, 0, address);
    // Typing on a selected cell opens its editor with that letter in it. The next line checks this
    // by the focus having left the grid.
    QTest::keyClick(f.grid, Qt::Key_Q);
    QVERIFY(QApplication::focusWidget() != f.grid);
    // The q is still in the open editor at this point, so Post has to fetch it into the dataset
    // before storing.
    f.press("Post");
    QCOMPARE(f.t().state(), State::Browse);
    QCOMPARE(f.t().text(u"Jusho1"), QStringLiteral("q"));

    // Starts a second edit that Cancel must throw away together with its open editor.
    QTest::keyClick(f.grid, Qt::Key_W);
    f.press("Cancel");
    QCOMPARE(f.t().state(), State::Browse);
    QCOMPARE(f.t().text(u"Jusho1"), QStringLiteral("q"));
    // Lets queued events run. An editor that handed over its text late would put the record back
    // into the edit state.
    QCoreApplication::processEvents();
    QCOMPARE(f.t().state(), State::Browse);
}

void CaptionNavigatorTest::iconOnlyNavigatorOverThePhotos()
{
    NavigatorFixture f(0, CaptionNavigator::Look::IconOnly, "CaptionDBNavi1");
    // Photos belong to persons, and the address book is empty here, so adding one is refused with
    // a message and not reported as a click.
    f.navigator->setDataset(&f.book.module->DBTableGazou());
    QVERIFY(f.host.show());
    QToolButton *add = f.button("Insert");
    QCOMPARE(add->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Without captions under the icons, the same words appear as tooltips.
    QCOMPARE(add->toolTip(), QStringLiteral("追加"));
    QCOMPARE(f.button("First")->toolTip(), QStringLiteral("最初"));
    f.press("Insert");
    QCOMPARE(f.book.prompter.texts(),
             QStringList{QStringLiteral("住所録に誰も登録されていませんので\n画像を追加できません。")});
    QVERIFY(f.clicked.isEmpty());
}

QTEST_MAIN(CaptionNavigatorTest)
#include "captionnavigator_test.moc"
