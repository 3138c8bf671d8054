/*
 * Drives the address list with simulated mouse clicks and key presses and compares what it shows
 * with the dataset underneath, in both directions. A ListFixture fills an address book, hands its
 * dataset to the grid and gives the tests short ways to click a cell, find an open editor and read
 * the current row. Columns 0 to 2 stand in a fixed view at the left and the rest scroll in the
 * grid; both views share one model and one selection model, so a test picks the view by column and
 * checks the outcome in one place. The window has to be shown before clicks and geometry checks.
 */
#include "addressbookfixture.h"
#include "mainwin/grid/addresslistgrid.h"
#include "mainwin/grid/datasettablemodel.h"
#include "mainwin/grid/datelineedit.h"
#include "gridtesthost.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

using mainwin::AddressListGrid;
using mainwin::DatasetTableModel;
using mainwin::DatasetTableView;
using State = store::Dataset::State;

namespace {

// The list on a shown window over an address book of count persons.
struct ListFixture {
    // Comes first because members are destroyed in reverse order: the window goes while the
    // dataset still exists.
    AddressBook book;
    AddressListGrid *grid = new AddressListGrid;
    // Needs grid, so it has to stay declared after it; members are initialised in the order they
    // are declared.
    GridTestHost host{grid};

    explicit ListFixture(int count = 5, const std::function<void(AddressBook &)> &fill = {})
    {
        book.addMany(count);
        if (fill)
            fill(book);
        // The rows are stored before the grid is attached, so the grid starts on a filled table
        // with the record stored last as the current one.
        grid->setDataset(&book.addresses());
    }
    bool show() { return host.show(); }

    QTableView *band0() const
    {
        // The fixed view's name is the grid's own object name with _Band0 added. A change to
        // either name makes this return null.
        return grid->findChild<QTableView *>(QStringLiteral("cxGrid1DBBandedTableView1_Band0"));
    }
    // Looks the column up by field name, so that tests hold for a changed column order. The split
    // at column 3 is written as a number, here and in the tests.
    int column(const char *field) const { return grid->tableModel()->columnOf(QString::fromLatin1(field)); }
    // The view that shows a column: the fixed band or the scrolling rest.
    QTableView *viewOf(int column) const { return column < 3 ? band0() : grid; }
    // Does not scroll, so the cell has to be in view already.
    void click(int row, const char *field) { GridTestHost::clickCell(viewOf(column(field)), row, column(field)); }
    void doubleClick(int row, const char *field)
    {
        const int c = column(field);
        // Fields far to the right, such as Bikou, start outside the window, and a double click
        // needs a visible cell to land on.
        grid->scrollTo(grid->model()->index(row, c));
        GridTestHost::doubleClickCell(viewOf(c), row, c);
    }
    store::Dataset &t() { return book.addresses(); }
    int viewRow() const { return grid->currentIndex().row(); }
    QList<int> selectedRows() const
    {
        // Qt reports a row here when all its columns are selected, so a result of {3} also shows
        // that the selection covers whole rows and not just the clicked cell.
        QList<int> rows;
        for (const QModelIndex &index : grid->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    }
    // The open cell editor of that kind, by its name.
    template <typename Editor>
    Editor *openEditor(const char *name) const
    {
        // The search goes through all descendants, so it also finds an editor opened in the fixed
        // view. It returns null when no such editor is open, which tests use to see that one has
        // closed.
        return grid->findChild<Editor *>(QString::fromLatin1(name));
    }
};

} // namespace

// Each test builds its own fixture, so no records or widths carry over from one to the next. A
// slot ending in _data supplies the rows for the test of the same name.
class AddressListGridTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheFieldsThenTheRecordMarks();
    void fixedBandStaysWhileTheRestScrolls();
    void clickingARowMakesItsRecordCurrent_data();
    void clickingARowMakesItsRecordCurrent();
    void datasetMovesTheViewAndScrollsToIt();
    void refusedMoveKeepsTheView();
    void clickStoringANewRecordLandsOnTheClickedRecord();
    void cursorKeysMoveTheRecordAcrossBothBands();
    void checkBoxTogglesWithOneClick();
    void destinationComboOffersTwoItemsAndTakesOtherText();
    void dateCellTakesDatesAndClearsToNull();
    void dateCellPicksFromTheCalendar();
    void memoCellKeepsLineBreaks();
    void escapeCancelsThePendingChange();
    void bandWidthsFitTheirColumns();
    void resizingAFixedColumnWidensTheBand();
};

void AddressListGridTest::showsTheFieldsThenTheRecordMarks()
{
    ListFixture f;
    QCOMPARE(f.grid->objectName(), QStringLiteral("cxGrid1DBBandedTableView1"));
    QStringList captions;
    for (int c = 0; c < f.grid->model()->columnCount(); ++c)
        captions << f.grid->model()->headerData(c, Qt::Horizontal).toString();
    // There are 35 captions. The fields take columns 0 to 31 and the marks 出, 受 and 喪 take 32 to
    // 34, which is why the loops over columns in this file stop before 32.
    QCOMPARE(captions.join(u','),
             QStringLiteral("表示,印刷,氏名,フリガナ,敬称,連名,連名敬称,送付先,郵便番号,自宅住所１,自宅住所２,電話,携帯,"
                            "ファックス,Eメール,勤務先名,勤務先フリガナ,部署１,部署２,役職,勤務先〒,勤務先住所１,"
                            "勤務先住所２,勤務先電話,勤務先FAX,間柄,覚書き,誕生日,性別,備考,登録日,更新日,出,受,喪"));
    QCOMPARE(f.grid->model()->rowCount(), 5);
}

void AddressListGridTest::fixedBandStaysWhileTheRestScrolls()
{
    ListFixture f;
    QVERIFY(f.show());
    QTableView *band0 = f.band0();
    QVERIFY(band0);
    QCOMPARE(band0->model(), f.grid->model());
    QCOMPARE(band0->selectionModel(), f.grid->selectionModel());
    // Compares both ways: columns 0 to 2 must be shown and 3 to 31 must be hidden.
    for (int c = 0; c < 32; ++c)
        QCOMPARE(band0->isColumnHidden(c), c >= 3);
    QVERIFY(band0->verticalHeader()->isHidden());
    QCOMPARE(band0->width(), 220);
    // The band lies inside the frame, right after the row header, and so covers the left 220
    // pixels of the grid's own cells.
    QCOMPARE(band0->x(), f.grid->verticalHeader()->width() + f.grid->frameWidth());

    // Taken before scrolling. The same rectangle afterwards shows that the band did not follow the
    // sideways scroll bar.
    const QRect nameCell = band0->visualRect(band0->model()->index(0, 2));
    QScrollBar *sideways = f.grid->horizontalScrollBar();
    QVERIFY(sideways->maximum() > 0);
    sideways->setValue(sideways->maximum());
    QCOMPARE(band0->visualRect(band0->model()->index(0, 2)), nameCell);
    QCOMPARE(band0->width(), 220);
    const QRect last = f.grid->visualRect(f.grid->model()->index(0, 31));
    QVERIFY(f.grid->viewport()->rect().contains(last.topRight()));

    // Going to a scrolling column from the far right brings it out from under the band.
    f.grid->scrollTo(f.grid->model()->index(0, 3));
    // The left edge must be 220, the width of the band. At 0 the cell would be inside the viewport
    // and still be covered by the band.
    QCOMPARE(f.grid->visualRect(f.grid->model()->index(0, 3)).left(), 220);
}

void AddressListGridTest::clickingARowMakesItsRecordCurrent_data()
{
    // One row for each view: Simei is column 2, in the band, and Jusho1 lies in the scrolling
    // part. The test runs once for each.
    QTest::addColumn<QString>("field");
    QTest::newRow("fixed band") << QStringLiteral("Simei");
    QTest::newRow("scrolling band") << QStringLiteral("Jusho1");
}

void AddressListGridTest::clickingARowMakesItsRecordCurrent()
{
    QFETCH(QString, field);
    ListFixture f;
    QVERIFY(f.show());
    // The record stored last is the current one.
    QCOMPARE(f.viewRow(), 4);
    // Moves the dataset away from row 4 first, so that the view is seen to follow the dataset
    // before the click tests the opposite direction.
    QVERIFY(f.t().first());
    QCOMPARE(f.viewRow(), 0);
    QCOMPARE(f.grid->model()->headerData(0, Qt::Vertical).toString(), DatasetTableModel::browseMark());
    f.click(3, field.toLatin1().constData());
    QCOMPARE(f.t().currentIndex(), 3);
    QCOMPARE(f.viewRow(), 3);
    QCOMPARE(f.selectedRows(), QList<int>{3});
    // The mark in the row header has moved along with the record, from row 0 to row 3.
    QCOMPARE(f.grid->model()->headerData(3, Qt::Vertical).toString(), DatasetTableModel::browseMark());
    QCOMPARE(f.t().state(), State::Browse);
}

void AddressListGridTest::datasetMovesTheViewAndScrollsToIt()
{
    // With 80 rows the last one does not fit in the window together with the first, so reaching it
    // takes a scroll.
    ListFixture f(80);
    QVERIFY(f.show());
    QVERIFY(f.t().last());
    QCOMPARE(f.viewRow(), 79);
    QCOMPARE(f.selectedRows(), QList<int>{79});
    const QRect lastRow = f.grid->visualRect(f.grid->model()->index(79, 3));
    QVERIFY(f.grid->viewport()->rect().contains(lastRow));
    // The two views have separate vertical scroll bars. If their values differ, a name stands
    // beside another person's address.
    QCOMPARE(f.band0()->verticalScrollBar()->value(), f.grid->verticalScrollBar()->value());
    QVERIFY(f.t().first());
    QCOMPARE(f.viewRow(), 0);
    QCOMPARE(f.grid->verticalScrollBar()->value(), 0);
}

void AddressListGridTest::refusedMoveKeepsTheView()
{
    ListFixture f;
    QVERIFY(f.show());
    f.t().moveTo(1);
    // The new record is inserted at the current row, so it takes row 1 and the persons from there
    // on move down by one.
    f.book.beginNamelessRecord();
    QCOMPARE(f.viewRow(), 1);
    QCOMPARE(f.grid->model()->headerData(1, Qt::Vertical).toString(), DatasetTableModel::insertMark());
    // Drops earlier messages, so that the counts below cover just the two attempts to leave.
    f.book.prompter.clear();

    // Leaving row 1 makes the dataset try to store the record, which it refuses without a name. By
    // then the click may have moved the view, so the current row and the selection are both
    // checked to be back on 1.
    f.click(4, "Jusho1");
    QCOMPARE(f.book.prompter.texts(), QStringList({QStringLiteral("「氏名」が入力されていません。")}));
    QCOMPARE(f.t().state(), State::Insert);
    QCOMPARE(f.viewRow(), 1);
    QCOMPARE(f.selectedRows(), QList<int>{1});

    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_Down);
    // One message for the click and one for the key. A higher count would mean that a single
    // attempt tried to store the record more than once.
    QCOMPARE(f.book.prompter.texts().size(), 2);
    QCOMPARE(f.t().state(), State::Insert);
    QCOMPARE(f.viewRow(), 1);
    QCOMPARE(f.selectedRows(), QList<int>{1});
}

void AddressListGridTest::clickStoringANewRecordLandsOnTheClickedRecord()
{
    ListFixture f(4);
    QVERIFY(f.show());
    QVERIFY(f.t().first());
    // The new record opens at row 0 and pushes 人000 to 003 down to rows 1 to 4.
    QVERIFY(f.t().insert());
    f.t().setText(u"Simei", QStringLiteral("最後"));
    f.t().setText(u"Hurigana", QStringLiteral("ン"));
    // Row 3 shows 人002; once the new record is stored it sorts last and 人002 moves up.
    QCOMPARE(f.grid->model()->index(3, 2).data().toString(), QStringLiteral("人002"));
    f.click(3, "Simei");
    QCOMPARE(f.t().state(), State::Browse);
    QCOMPARE(f.t().text(u"Simei"), QStringLiteral("人002"));
    // The index is 2 although row 3 was clicked. The grid has to follow the clicked record; going
    // by the row number would land on 人003.
    QCOMPARE(f.t().currentIndex(), 2);
    QCOMPARE(f.viewRow(), 2);
    QCOMPARE(f.selectedRows(), QList<int>{2});
    QCOMPARE(f.grid->model()->index(4, 2).data().toString(), QStringLiteral("最後"));
}

void AddressListGridTest::cursorKeysMoveTheRecordAcrossBothBands()
{
    ListFixture f;
    QVERIFY(f.show());
    f.click(0, "Hurigana");
    // Keys go to whichever widget has the focus, since the focus changes views when the cursor
    // crosses the border between columns 2 and 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(f.t().currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(f.grid->currentIndex().column(), 2);
    QCOMPARE(QApplication::focusWidget(), f.band0());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(f.t().currentIndex(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(f.grid->currentIndex().column(), 3);
    QCOMPARE(QApplication::focusWidget(), f.grid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.t().currentIndex(), 4);
}

void AddressListGridTest::checkBoxTogglesWithOneClick()
{
    ListFixture f;
    QVERIFY(f.show());
    // One click does two things: it makes row 2 current and starts the edit that switches the box
    // on.
    f.click(2, "IsInsatu");
    QCOMPARE(f.t().currentIndex(), 2);
    QCOMPARE(f.t().state(), State::Edit);
    QVERIFY(f.t().boolean(u"IsInsatu"));
    QCOMPARE(f.grid->model()->headerData(2, Qt::Vertical).toString(), DatasetTableModel::editMark());
    // The record is still being edited, so this click switches the same pending value back.
    f.click(2, "IsInsatu");
    QVERIFY(!f.t().boolean(u"IsInsatu"));
    f.click(2, "IsDispData");
    QVERIFY(!f.t().boolean(u"IsDispData"));
    // The display filter is seen to act after storing: the person with IsDispData off drops out,
    // and 5 rows become 4.
    QVERIFY(f.t().post());
    // Not a shown record any more: the display filter lets it go.
    QCOMPARE(f.grid->model()->rowCount(), 4);
}

void AddressListGridTest::destinationComboOffersTwoItemsAndTakesOtherText()
{
    ListFixture f;
    QVERIFY(f.show());
    f.doubleClick(1, "Sohusaki");
    auto *combo = f.openEditor<QComboBox>("CellComboBox");
    QVERIFY(combo);
    QVERIFY(combo->hasFocus());
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("自宅"));
    QCOMPARE(combo->itemText(1), QStringLiteral("勤務先"));
    QCOMPARE(combo->currentText(), QStringLiteral("自宅"));
    // The choice reaches the dataset at once, with the editor still open. The record index stays
    // 1, so the key moved within the items and not down the list.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f.t().text(u"Sohusaki"), QStringLiteral("勤務先"));
    QCOMPARE(f.t().currentIndex(), 1);

    // Selects the old text so that typing replaces it instead of adding to it.
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
    GridTestHost::typeText(combo, QStringLiteral("実家"));
    QTest::keyClick(combo, Qt::Key_Return);
    // Return may hand the text over in a later pass of the event loop, so this waits for the value
    // instead of reading it once.
    QTRY_COMPARE(f.t().text(u"Sohusaki"), QStringLiteral("実家"));
    QVERIFY(f.t().post());
    QCOMPARE(f.grid->model()->index(1, f.column("Sohusaki")).data().toString(), QStringLiteral("実家"));
}

void AddressListGridTest::dateCellTakesDatesAndClearsToNull()
{
    // A count of 0 leaves this person as the sole record, at row 0.
    ListFixture f(0, [](AddressBook &b) {
        b.add(QStringLiteral("山田"), QStringLiteral("ヤマダ"), [](store::Dataset &t) { t.setDate(u"Tanjobi", QDate(1970, 1, 2)); });
    });
    QVERIFY(f.show());
    const QModelIndex cell = f.grid->model()->index(0, f.column("Tanjobi"));
    QCOMPARE(cell.data().toString(), QStringLiteral("1970/01/02"));

    struct Step {
        QString typed;
        QVariant expected;
    };
    // The order matters. Empty text gives null, 1990/5/3 is accepted without leading zeros, and
    // text that is no date leaves the value from the step before it.
    const Step steps[] = {{QString(), QVariant()},
                          {QStringLiteral("1990/5/3"), QDate(1990, 5, 3)},
                          {QStringLiteral("いつか"), QDate(1990, 5, 3)}};
    for (const Step &step : steps) {
        f.doubleClick(0, "Tanjobi");
        auto *editor = f.openEditor<mainwin::DateLineEdit>("CellDateEdit");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        GridTestHost::typeText(editor, step.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits until the editor is gone, or the next round could find the old one by its name.
        QTRY_VERIFY(!f.openEditor<mainwin::DateLineEdit>("CellDateEdit"));
        QCOMPARE(f.t().value(u"Tanjobi"), step.expected);
    }
    QVERIFY(f.t().post());
    f.t().refresh();
    QCOMPARE(f.t().date(u"Tanjobi"), QDate(1990, 5, 3));

    f.doubleClick(0, "Tanjobi");
    auto *editor = f.openEditor<mainwin::DateLineEdit>("CellDateEdit");
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    // Tab hands the empty text over just as Return does in the loop above, and the record is
    // stored straight afterwards.
    QTest::keyClick(editor, Qt::Key_Tab);
    QVERIFY(f.t().post());
    QVERIFY(f.t().isNull(u"Tanjobi"));
    QCOMPARE(cell.data().toString(), QString());
}

void AddressListGridTest::dateCellPicksFromTheCalendar()
{
    ListFixture f(0, [](AddressBook &b) {
        b.add(QStringLiteral("山田"), QStringLiteral("ヤマダ"), [](store::Dataset &t) { t.setDate(u"Tanjobi", QDate(1970, 1, 2)); });
    });
    QVERIFY(f.show());
    f.doubleClick(0, "Tanjobi");
    auto *editor = f.openEditor<mainwin::DateLineEdit>("CellDateEdit");
    QVERIFY(editor);
    // F4 opens the calendar on the date the cell holds.
    QTest::keyClick(editor, Qt::Key_F4);
    QCalendarWidget *calendar = editor->calendar();
    QVERIFY(calendar && calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate(1970, 1, 2));
    // One day to the right of 2 January is 3 January. Return then picks it, closes the calendar
    // and writes the date to the dataset with no further key in the cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!calendar->isVisible());
    QCOMPARE(f.t().date(u"Tanjobi"), QDate(1970, 1, 3));
}

void AddressListGridTest::memoCellKeepsLineBreaks()
{
    ListFixture f(3);
    QVERIFY(f.show());
    f.doubleClick(2, "Bikou");
    auto *memo = f.openEditor<QPlainTextEdit>("CellMemo");
    QVERIFY(memo);
    QVERIFY(memo->hasFocus());
    // The memo has to be taller than three rows to give room for several lines.
    QVERIFY(memo->height() > f.grid->rowHeight(2) * 3);
    GridTestHost::typeText(memo, QStringLiteral("一行目"));
    // Return starts a new line here instead of closing the editor as it does in the other cells;
    // Tab is what hands the text over.
    QTest::keyClick(memo, Qt::Key_Return);
    GridTestHost::typeText(memo, QStringLiteral("二行目"));
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(f.t().currentIndex(), 2);
    QCOMPARE(f.t().text(u"Bikou"), QStringLiteral("一行目\n二行目"));
    QCOMPARE(f.grid->model()->index(2, f.column("Bikou")).data().toString(), QStringLiteral("一行目\n二行目"));
}

void AddressListGridTest::escapeCancelsThePendingChange()
{
    ListFixture f;
    QVERIFY(f.show());
    f.click(1, "IsInsatu");
    QCOMPARE(f.t().state(), State::Edit);
    // The click has already put the value into the dataset, so Escape has to cancel the record's
    // edit and not merely close a cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(f.t().state(), State::Browse);
    QVERIFY(!f.t().boolean(u"IsInsatu"));
    QCOMPARE(f.grid->model()->headerData(1, Qt::Vertical).toString(), DatasetTableModel::browseMark());
}

void AddressListGridTest::bandWidthsFitTheirColumns()
{
    ListFixture f;
    QVERIFY(f.show());
    // Band 0 of 220 spreads over 36 + 35 + 120.
    QCOMPARE(f.grid->columnWidth(0), 41);
    // Scaled by 220/191 and rounded down, the three columns would be 41, 40 and 138, which is one
    // pixel short. The middle one is 41, so that they fill the band exactly.
    QCOMPARE(f.grid->columnWidth(2), 138);
    QCOMPARE(f.grid->fixedBandWidth(), 220);
    QCOMPARE(f.grid->columnWidth(f.column("Hurigana")), 105);

    mainwin::GridColumnWidths widths;
    // A band width of 0 turns spreading off: the columns keep their own 36, 35 and 120, and the
    // band is as wide as their sum, 191.
    widths.setBand0(0);
    widths.setBand1(2000);
    f.grid->applyWidths(widths);
    QCOMPARE(f.grid->fixedBandWidth(), 36 + 35 + 120);
    QCOMPARE(f.band0()->width(), 191);
    int rest = 0;
    for (int c = 3; c < 32; ++c)
        rest += f.grid->columnWidth(c);
    // The scrolling columns must add up to 2000 exactly, with no pixels lost to rounding.
    QCOMPARE(rest, 2000);

    const mainwin::GridColumnWidths now = f.grid->currentWidths();
    // Reports the 0 that was set and not the resulting 191, so widths that are read and applied
    // again keep the same meaning.
    QCOMPARE(now.band0(), 0);
    QCOMPARE(now.band1(), 2000);
    QCOMPARE(now.width(u"Simei"), 120);
}

void AddressListGridTest::resizingAFixedColumnWidensTheBand()
{
    ListFixture f;
    QVERIFY(f.show());
    // Resized in the band's header, and the grid has to take over the width. The other two columns
    // stay at 41, so the band grows to 282 instead of squeezing them.
    f.band0()->horizontalHeader()->resizeSection(2, 200);
    QCOMPARE(f.grid->columnWidth(2), 200);
    QCOMPARE(f.grid->fixedBandWidth(), 41 + 41 + 200);
    QCOMPARE(f.band0()->width(), 282);
    // The same the other way round: a resize in the grid's header reaches the band.
    f.grid->horizontalHeader()->resizeSection(0, 50);
    QCOMPARE(f.band0()->columnWidth(0), 50);

    const mainwin::GridColumnWidths now = f.grid->currentWidths();
    // After resizing by hand, the band reports its real sum, 291. The scrolling part was not
    // touched and still reports 0.
    QCOMPARE(now.band0(), 50 + 41 + 200);
    QCOMPARE(now.band1(), 0);
    QCOMPARE(now.width(u"IsDispData"), 50);
    QCOMPARE(now.width(u"Simei"), 200);

    // A larger window font makes taller rows in both bands alike.
    QFont large = f.grid->font();
    large.setPointSize(large.pointSize() + 8);
    f.grid->setFont(large);
    // Unequal row heights would shift the two halves of a record against each other further down
    // the list.
    QCOMPARE(f.band0()->rowHeight(0), f.grid->rowHeight(0));
    QCOMPARE(f.grid->rowHeight(0), DatasetTableView::rowHeightFor(large));
}

// Supplies main() with a QApplication. The moc file is included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(AddressListGridTest)
#include "addresslistgrid_test.moc"
