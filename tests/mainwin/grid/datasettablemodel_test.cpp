/*
 * Checks a table model laid over a store dataset, both ways: what the dataset holds must appear as
 * cells, row marks and Qt signals, and what is written to a cell must arrive in the dataset. A
 * test fills an AddressBook, attaches a model to its address table, then drives one side and
 * compares the other. The dataset's current record is the shared state: it decides which row
 * carries a mark and which record a write reaches. Most tests go through CheckedModel, so a wrong
 * index or an unpaired signal fails the test as well.
 */
#include "addressbookfixture.h"
#include "mainwin/grid/addressgridcolumns.h"
#include "mainwin/grid/datasettablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using mainwin::DatasetTableModel;
using mainwin::GridColumns;

namespace {

// The tests address these columns by number: 0 is the check box, 1 the name, 2 the date and 3 the
// drop-down. Changing the order here breaks the literal indexes below.
GridColumns someColumns()
{
    return {{QStringLiteral("IsInsatu"), QStringLiteral("印刷"), mainwin::CellEditor::CheckBox, {}},
            {QStringLiteral("Simei"), QStringLiteral("氏名"), mainwin::CellEditor::Text, {}},
            {QStringLiteral("Tanjobi"), QStringLiteral("誕生日"), mainwin::CellEditor::Date, {}},
            {QStringLiteral("Sohusaki"), QStringLiteral("送付先"), mainwin::CellEditor::Combo, {}}};
}

// The model with Qt's own consistency checks watching every change.
struct CheckedModel {
    // Must stay declared before the tester, which is built with its address. Members are destroyed
    // in reverse order, so the tester also goes before the model it watches.
    DatasetTableModel model;
    QAbstractItemModelTester tester;

    explicit CheckedModel(store::Dataset *dataset, GridColumns columns = someColumns())
        : model(std::move(columns)), tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
        // Attached in the body, after the tester exists, so the change from no dataset to a filled
        // one is checked too.
        model.setDataset(dataset);
    }
    QVariant at(int row, int column, int role = Qt::DisplayRole) const
    {
        return model.index(row, column).data(role);
    }
    // Reads column 1, so it fits the layout of someColumns() but not a model built with other
    // columns.
    QStringList names() const
    {
        QStringList list;
        for (int row = 0; row < model.rowCount(); ++row)
            list << at(row, 1).toString();
        return list;
    }
    // A row that is not current has no mark, which reads here as an empty string.
    QString mark(int row) const { return model.headerData(row, Qt::Vertical).toString(); }
};

} // namespace

class DatasetTableModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsCellsAsText();
    void newRecordAppearsAtTheCurrentRowAndGoesOnCancel();
    void storedNewRecordTakesItsPlaceInOrder();
    void writingACellOfAnotherRowMovesThereFirst();
    void refusedMoveRefusesTheWrite();
    void unchangedValueStartsNoEdit();
    void checkStateAndDatesAreWritten();
    void filterReadsTheRowsAnew();
    void readOnlyModelRefusesWrites();
    void goesEmptyWhenTheDatasetGoes();
};

void DatasetTableModelTest::showsCellsAsText()
{
    AddressBook book;
    book.add(QStringLiteral("山田 太郎"), QStringLiteral("ヤマダ"), [](store::Dataset &t) {
        t.setDate(u"Tanjobi", QDate(1980, 2, 9));
        t.setBoolean(u"IsInsatu", true);
    });
    // Added second but expected in row 0: the rows follow the reading, and イトウ sorts before ヤマダ.
    book.add(QStringLiteral("伊藤"), QStringLiteral("イトウ"));
    CheckedModel m(&book.addresses());

    QCOMPARE(m.model.rowCount(), 2);
    QCOMPARE(m.model.columnCount(), 4);
    QCOMPARE(m.model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("誕生日"));
    QCOMPARE(m.names(), QStringList({QStringLiteral("伊藤"), QStringLiteral("山田 太郎")}));
    QCOMPARE(m.at(1, 2).toString(), QStringLiteral("1980/02/09"));
    QCOMPARE(m.at(1, 2, Qt::EditRole).toDate(), QDate(1980, 2, 9));
    QVERIFY(m.at(0, 2, Qt::EditRole).isNull());
    QCOMPARE(m.at(1, 0, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m.at(0, 0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The check box column has no text at all; its value is found under CheckStateRole alone.
    QVERIFY(!m.at(1, 0).isValid());
    QCOMPARE(m.at(0, 3).toString(), QStringLiteral("自宅"));
    QVERIFY(m.model.flags(m.model.index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(m.model.flags(m.model.index(0, 1)) & Qt::ItemIsUserCheckable));
    QCOMPARE(m.model.columnOf(u"Tanjobi"), 2);
    // A field without a column in this model gives -1, even though other grids list it.
    QCOMPARE(m.model.columnOf(u"Bikou"), -1);
}

void DatasetTableModelTest::newRecordAppearsAtTheCurrentRowAndGoesOnCancel()
{
    AddressBook book;
    book.addMany(3);
    store::Dataset &t = book.addresses();
    CheckedModel m(&t);
    t.moveTo(1);
    QCOMPARE(m.mark(1), DatasetTableModel::browseMark());
    QCOMPARE(m.mark(0), QString());

    // The spies start after moveTo(), so they count just what insert() causes. One rowsInserted
    // and no modelReset matters to attached views, because a reset makes them drop their selection
    // and current index.
    QSignalSpy inserted(&m.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&m.model, &QAbstractItemModel::modelReset);
    QVERIFY(t.insert());
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(m.model.rowCount(), 4);
    QCOMPARE(m.model.currentRow(), 1);
    // The new row takes the place of the current one: 人001 moves from row 1 to row 2, and the
    // blank name stands at row 1.
    QCOMPARE(m.names(), QStringList({QStringLiteral("人000"), QString(), QStringLiteral("人001"), QStringLiteral("人002")}));
    // The record rules' defaults already show in the new row.
    QCOMPARE(m.at(1, 3).toString(), QStringLiteral("自宅"));
    QCOMPARE(m.mark(1), DatasetTableModel::insertMark());
    QCOMPARE(m.mark(2), QString());

    // The text shows in the model at once, before anything is posted.
    t.setText(u"Simei", QStringLiteral("新人"));
    QCOMPARE(m.at(1, 1).toString(), QStringLiteral("新人"));

    QSignalSpy removed(&m.model, &QAbstractItemModel::rowsRemoved);
    // Cancelling takes away exactly the inserted row, so 人001 slides back from row 2 to row 1 and
    // is current again.
    t.cancel();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(m.model.rowCount(), 3);
    QCOMPARE(m.names().at(1), QStringLiteral("人001"));
    QCOMPARE(m.mark(1), DatasetTableModel::browseMark());
}

void DatasetTableModelTest::storedNewRecordTakesItsPlaceInOrder()
{
    AddressBook book;
    book.addMany(3);
    store::Dataset &t = book.addresses();
    CheckedModel m(&t);
    t.first();
    QVERIFY(t.insert());
    t.setText(u"Simei", QStringLiteral("最後の人"));
    // The reading decides the final place. The record begins at row 0, but ン sorts after the other
    // readings, so posting carries it to row 3 of 4 and the current row goes with it.
    t.setText(u"Hurigana", QStringLiteral("ン"));
    QVERIFY(t.post());
    QCOMPARE(m.model.rowCount(), 4);
    QCOMPARE(m.names().last(), QStringLiteral("最後の人"));
    QCOMPARE(m.model.currentRow(), 3);
    QCOMPARE(m.mark(3), DatasetTableModel::browseMark());
}

void DatasetTableModelTest::writingACellOfAnotherRowMovesThereFirst()
{
    AddressBook book;
    book.addMany(3);
    store::Dataset &t = book.addresses();
    CheckedModel m(&t);
    t.first();
    // The dataset stands on row 0 and edits its current record, so the model has to move it to row
    // 2 before writing. The write then leaves the dataset in Edit with the change still pending.
    QVERIFY(m.model.setData(m.model.index(2, 1), QStringLiteral("書き換え")));
    QCOMPARE(t.currentIndex(), 2);
    QCOMPARE(t.state(), store::Dataset::State::Edit);
    QCOMPARE(t.text(u"Simei"), QStringLiteral("書き換え"));
    QCOMPARE(m.mark(2), DatasetTableModel::editMark());
    QCOMPARE(m.at(2, 1).toString(), QStringLiteral("書き換え"));

    // The pending change is stored by the move to the next written row.
    QVERIFY(m.model.setData(m.model.index(0, 1), QStringLiteral("一番")));
    QCOMPARE(t.currentIndex(), 0);
    QCOMPARE(m.names(), QStringList({QStringLiteral("一番"), QStringLiteral("人001"), QStringLiteral("書き換え")}));
    // Asks the dataset itself for row 2, which is no longer current. The column number comes from
    // the dataset's layout, not from the model's column 1.
    QCOMPARE(t.valueAt(2, t.layout().columnIndex(u"Simei")).toString(), QStringLiteral("書き換え"));
}

void DatasetTableModelTest::refusedMoveRefusesTheWrite()
{
    AddressBook book;
    book.addMany(3);
    store::Dataset &t = book.addresses();
    CheckedModel m(&t);
    t.first();
    book.beginNamelessRecord();
    QCOMPARE(m.model.rowCount(), 4);
    // Drops earlier messages so the comparison below sees just what the refused write produces.
    book.prompter.clear();

    // Writing to row 3 needs a move, the move needs the pending record stored, and that fails for
    // want of a name. The false result must leave everything in place: the new record still open
    // at row 0, and 人002 unchanged at row 3, where the insertion had pushed it from row 2.
    QVERIFY(!m.model.setData(m.model.index(3, 1), QStringLiteral("別人")));
    QCOMPARE(book.prompter.texts(), QStringList({QStringLiteral("「氏名」が入力されていません。")}));
    QCOMPARE(t.state(), store::Dataset::State::Insert);
    QCOMPARE(m.model.currentRow(), 0);
    QCOMPARE(m.at(3, 1).toString(), QStringLiteral("人002"));
}

void DatasetTableModelTest::unchangedValueStartsNoEdit()
{
    AddressBook book;
    book.add(QStringLiteral("山田"), QStringLiteral("ヤマダ"));
    store::Dataset &t = book.addresses();
    CheckedModel m(&t);
    // Writing an equal value reports success but must not open an edit. The three cases are the
    // same text, an empty value on a date that is already null, and Unchecked on a box that was
    // not ticked.
    QVERIFY(m.model.setData(m.model.index(0, 1), QStringLiteral("山田")));
    QVERIFY(m.model.setData(m.model.index(0, 2), QVariant()));
    QVERIFY(m.model.setData(m.model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(t.state(), store::Dataset::State::Browse);
}

void DatasetTableModelTest::checkStateAndDatesAreWritten()
{
    AddressBook book;
    book.add(QStringLiteral("山田"), QStringLiteral("ヤマダ"), [](store::Dataset &t) { t.setDate(u"Tanjobi", QDate(2000, 1, 1)); });
    store::Dataset &t = book.addresses();
    CheckedModel m(&t);
    QVERIFY(m.model.setData(m.model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(t.boolean(u"IsInsatu"));
    // An empty variant clears the date to null. The check is repeated after post() to show that
    // the null survives storing.
    QVERIFY(m.model.setData(m.model.index(0, 2), QVariant()));
    QVERIFY(t.isNull(u"Tanjobi"));
    QCOMPARE(m.at(0, 2).toString(), QString());
    QVERIFY(t.post());
    QVERIFY(t.isNull(u"Tanjobi"));
    QVERIFY(m.model.setData(m.model.index(0, 2), QDate(1999, 12, 31)));
    QCOMPARE(t.date(u"Tanjobi"), QDate(1999, 12, 31));
    // The record rule stamped the update date when editing began.
    QCOMPARE(t.date(u"Kosinbi"), QDate(2024, 6, 1));
}

void DatasetTableModelTest::filterReadsTheRowsAnew()
{
    AddressBook book;
    book.addMany(4);
    book.add(QStringLiteral("勤務"), QStringLiteral("キンム"), [](store::Dataset &t) { t.setText(u"Sohusaki", QStringLiteral("勤務先")); });
    store::Dataset &t = book.addresses();
    CheckedModel m(&t);
    QSignalSpy reset(&m.model, &QAbstractItemModel::modelReset);
    // A filter changes the whole set of rows, so the model answers with a single reset instead of
    // row signals. Of five records one matches, and it becomes the marked current row.
    QVERIFY(t.setFilter(QStringLiteral("([Sohusaki] = '勤務先')"), true));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m.names(), QStringList({QStringLiteral("勤務")}));
    QCOMPARE(m.mark(0), DatasetTableModel::browseMark());
}

void DatasetTableModelTest::readOnlyModelRefusesWrites()
{
    AddressBook book;
    book.addMany(2);
    CheckedModel m(&book.addresses(), mainwin::nameListColumns());
    m.model.setReadOnly(true);
    QVERIFY(!(m.model.flags(m.model.index(0, 0)) & Qt::ItemIsEditable));
    // Refused before the dataset is touched: it stays in Browse. Read-only blocks writing but not
    // choosing, so makeCurrent() below still moves the record.
    QVERIFY(!m.model.setData(m.model.index(1, 0), QStringLiteral("x")));
    QCOMPARE(book.addresses().state(), store::Dataset::State::Browse);
    QVERIFY(m.model.makeCurrent(1));
    QCOMPARE(book.addresses().currentIndex(), 1);
}

void DatasetTableModelTest::goesEmptyWhenTheDatasetGoes()
{
    auto book = std::make_unique<AddressBook>();
    book->addMany(2);
    DatasetTableModel model(someColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDataset(&book->addresses());
    QCOMPARE(model.rowCount(), 2);
    // Destroys the data module while the model lives on, leaving the model to notice that its
    // dataset is gone. The rows vanish, but the headings stay because they come from the model's
    // own column list.
    book->module.reset();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).isValid());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("印刷"));
}

// The test class is declared in this source file, so its moc output has to be included here, after
// the class, for the meta-object code to be built.
QTEST_MAIN(DatasetTableModelTest)
#include "datasettablemodel_test.moc"
