/*
 * Drives the address, print and name lists as real widgets and checks what the user would see and
 * what reaches the dataset. Mouse and key events go to a shown window, pass through a grid's
 * editor or selection, and end in the shared address table, whose current record in turn moves the
 * grids. Column widths take another path: they are saved from the address list and loaded into
 * both it and the print list. Events need a visible, active window, so the interactive tests call
 * host.show() before the first click.
 */
#include "addressbookfixture.h"
#include "mainwin/grid/addresslistgrid.h"
#include "store/appsettings.h"
#include "mainwin/grid/datasettablemodel.h"
#include "gridtesthost.h"
#include "mainwin/grid/namelistgrid.h"
#include "mainwin/grid/printlistgrid.h"
#include "mainwin/grid/savedgridwidths.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

using mainwin::AddressListGrid;
using mainwin::DatasetTableModel;
using mainwin::NameListGrid;
using mainwin::PrintListGrid;
using State = store::Dataset::State;

namespace {

// Gives the captions in model order, which is not affected by how a header may have moved its
// sections.
QStringList captionsOf(const QAbstractItemModel *model)
{
    QStringList captions;
    for (int c = 0; c < model->columnCount(); ++c)
        captions << model->headerData(c, Qt::Horizontal).toString();
    return captions;
}

} // namespace

class GridListsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printListShowsItsColumnsInItsOrder();
    void printListEditsInPlaceWithDropDowns();
    void printListTakesTheSavedWidthsOfTheAddressList();
    void listsOverOneTableFollowEachOther();
    void nameListIsReadOnlyAndChoosesTheRecord();
};

void GridListsTest::printListShowsItsColumnsInItsOrder()
{
    PrintListGrid grid;
    QCOMPARE(grid.objectName(), QStringLiteral("cxGridDBTableView1"));
    QCOMPARE(captionsOf(grid.model()).join(u','),
             QStringLiteral("表示,印刷,氏名,フリガナ,敬称,連名,連名敬称,郵便番号,住所１,住所２,電話,携帯,ファックス,"
                            "Eメール,勤務先名,勤務先フリガナ,部署１,部署２,役職,勤務先〒,勤務先住所１,勤務先住所２,"
                            "勤務先電話,勤務先FAX,送付先,間柄,覚書き,誕生日,性別,備考,登録日,更新日"));
    // The grid is not shown in this test, so isVisible() would be false in any case; isHidden()
    // tells whether the header was hidden on purpose.
    QVERIFY(!grid.verticalHeader()->isHidden());
    // Before the data module exists the list is empty but laid out.
    QCOMPARE(grid.model()->rowCount(), 0);
    QCOMPARE(grid.columnWidth(grid.tableModel()->columnOf(u"Sohusaki")), 51);
    // The saved values as they are: no band to fit the name into.
    QCOMPARE(grid.columnWidth(grid.tableModel()->columnOf(u"Simei")), 120);
}

void GridListsTest::printListEditsInPlaceWithDropDowns()
{
    AddressBook book;
    book.addMany(3);
    // Created without a parent: the host's layout hands it to the host window, which deletes it.
    // The host is declared after the book, so the grid is gone before the dataset it shows.
    auto *grid = new PrintListGrid;
    grid->setDataset(&book.addresses());
    GridTestHost host(grid);
    QVERIFY(host.show());
    const int honorific = grid->tableModel()->columnOf(u"RenmeiKeisho");

    // Row 1 is not the current record, so opening the editor there also has to move the dataset,
    // as the check of currentIndex() shows.
    GridTestHost::doubleClickCell(grid, 1, honorific);
    auto *combo = grid->findChild<QComboBox *>(QStringLiteral("CellComboBox"));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("様"));
    QCOMPARE(combo->itemText(1), QStringLiteral("御中"));
    // The field has no value yet and the box shows none, although it offers two items. That is why
    // the first Down picks 様 and the second 御中.
    QCOMPARE(combo->currentText(), QString());
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(book.addresses().currentIndex(), 1);
    // The choice is in the dataset as soon as the key is pressed, without waiting for Return.
    QCOMPARE(book.addresses().text(u"RenmeiKeisho"), QStringLiteral("様"));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(book.addresses().text(u"RenmeiKeisho"), QStringLiteral("御中"));
    QTest::keyClick(combo, Qt::Key_Return);
    // Views delete a closed editor later, from the event loop, so the check has to poll.
    QTRY_VERIFY(!grid->findChild<QComboBox *>(QStringLiteral("CellComboBox")));

    // Typing on a cell starts editing it.
    const int address = grid->tableModel()->columnOf(u"Jusho1");
    // The click is aimed at the centre of the cell's visible rectangle, so a column far to the
    // right must be scrolled into view or the click would miss.
    grid->scrollTo(grid->model()->index(1, address));
    GridTestHost::clickCell(grid, 1, address);
    QTest::keyClick(grid, Qt::Key_Z);
    // The first key goes to the grid and opens an editor that takes the focus, so Return is sent
    // to whichever widget has the focus now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(book.addresses().text(u"Jusho1"), QStringLiteral("z"));
    QVERIFY(book.addresses().post());
}

void GridListsTest::printListTakesTheSavedWidthsOfTheAddressList()
{
    TestProfile profile;
    {
        // A run of the window: created, the Sohusaki column widened, closed.
        AddressListGrid list;
        PrintListGrid print;
        mainwin::loadGridWidths(store::AppSettings(), list, print);
        list.horizontalHeader()->resizeSection(list.tableModel()->columnOf(u"Sohusaki"), 90);
        // Widened to show that it is lost: saveGridWidths() takes the address list alone. After
        // the second load this column is back at 105, while the 90 set on the address list's
        // Sohusaki column reaches both lists.
        print.horizontalHeader()->resizeSection(print.tableModel()->columnOf(u"Hurigana"), 300);
        store::AppSettings settings;
        mainwin::saveGridWidths(settings, list);
    }
    AddressListGrid list;
    PrintListGrid print;
    mainwin::loadGridWidths(store::AppSettings(), list, print);
    QCOMPARE(list.columnWidth(list.tableModel()->columnOf(u"Sohusaki")), 90);
    QCOMPARE(print.columnWidth(print.tableModel()->columnOf(u"Sohusaki")), 90);
    QCOMPARE(print.columnWidth(print.tableModel()->columnOf(u"Hurigana")), 105);
    // The fixed band holds its columns as they were shown, unstretched.
    const mainwin::GridColumnWidths::Widths defaults = list.defaultWidths();
    QCOMPARE(list.columnWidth(list.tableModel()->columnOf(u"Simei")), defaults[2]);
    // The band is the sum of its first three columns. The defaults are asked of the grid rather
    // than written as numbers, because they can differ from the fixed table.
    QCOMPARE(list.fixedBandWidth(), defaults[0] + defaults[1] + defaults[2]);
}

void GridListsTest::listsOverOneTableFollowEachOther()
{
    AddressBook book;
    book.addMany(6);
    // The page owns both grids through its layout, and the host owns the page.
    auto *pages = new QWidget;
    auto *row = new QHBoxLayout(pages);
    auto *list = new AddressListGrid;
    auto *print = new PrintListGrid;
    row->addWidget(list);
    row->addWidget(print);
    list->setDataset(&book.addresses());
    print->setDataset(&book.addresses());
    GridTestHost host(pages, QSize(1000, 320));
    QVERIFY(host.show());

    // The two grids have separate models and selections. A click in one moves the dataset, and the
    // other follows the dataset, not its neighbour.
    GridTestHost::clickCell(print, 2, print->tableModel()->columnOf(u"Hurigana"));
    QCOMPARE(book.addresses().currentIndex(), 2);
    QCOMPARE(list->currentIndex().row(), 2);

    // Inserted through the dataset, so both models must hear of it: 6 rows become 7 with the new
    // one at row 2, and cancelling brings both back to 6 with row 2 still current.
    QVERIFY(book.addresses().insert());
    QCOMPARE(list->model()->rowCount(), 7);
    QCOMPARE(print->model()->rowCount(), 7);
    QCOMPARE(print->currentIndex().row(), 2);
    QCOMPARE(print->model()->headerData(2, Qt::Vertical).toString(), DatasetTableModel::insertMark());
    book.addresses().cancel();
    QCOMPARE(print->model()->rowCount(), 6);
    QCOMPARE(print->currentIndex().row(), 2);
    QCOMPARE(list->currentIndex().row(), 2);
}

void GridListsTest::nameListIsReadOnlyAndChoosesTheRecord()
{
    AddressBook book;
    book.addMany(4);
    store::Dataset &photos = book.module->DBTableGazou();
    // The photo table follows the current address, so the move comes first to make the new photo
    // belong to record 2. Back on the first record its count is 0.
    book.addresses().moveTo(2);
    QVERIFY(photos.append());
    photos.setText(u"Oboegaki", QStringLiteral("写真"));
    QVERIFY(photos.post());
    book.addresses().first();

    auto *names = new NameListGrid;
    names->setDataset(&book.addresses());
    GridTestHost host(names, QSize(225, 300));
    QVERIFY(host.show());
    QCOMPARE(names->objectName(), QStringLiteral("cxGrid3"));
    QCOMPARE(captionsOf(names->model()), QStringList({QStringLiteral("氏名")}));
    // The single column is stretched to the full width of the viewport.
    QCOMPARE(names->columnWidth(0), names->viewport()->width());
    QCOMPARE(names->model()->headerData(0, Qt::Vertical).toString(), DatasetTableModel::browseMark());
    QCOMPARE(photos.recordCount(), 0);

    GridTestHost::clickCell(names, 2, 0);
    QCOMPARE(book.addresses().currentIndex(), 2);
    QCOMPARE(photos.recordCount(), 1);

    // Tries three usual ways of opening an editor: a double click, typing and F2. None may create
    // a line edit or take the dataset out of Browse.
    GridTestHost::doubleClickCell(names, 2, 0);
    QTest::keyClick(names, Qt::Key_X);
    QTest::keyClick(names, Qt::Key_F2);
    QVERIFY(!names->findChild<QLineEdit *>());
    QCOMPARE(book.addresses().state(), State::Browse);
    QCOMPARE(book.addresses().text(u"Simei"), QStringLiteral("人002"));

    // The arrow keys choose the record just as a click does: record 3 has no photo, so the detail
    // count falls from 1 to 0.
    QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(book.addresses().currentIndex(), 3);
    QCOMPARE(photos.recordCount(), 0);
}

QTEST_MAIN(GridListsTest)
#include "gridlists_test.moc"
