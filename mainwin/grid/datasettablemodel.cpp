/*
 * Presents a dataset as table rows and turns cell writes into edits of its current record. m_shape
 * holds the row count and insert position last announced to the views, and followShape brings it
 * in line with the dataset before other updates are sent. Reads map a row to a stored record or to
 * the pending values. Writes go through makeCurrent, then edit, then setValue, and the screen is
 * updated by the dataset's signals. Columns with a record mark bypass the dataset for writing and
 * use SeasonMarks, keyed by the record's counter.
 */
#include "datasettablemodel.h"

#include "seasonmarks.h"
#include "store/dataset.h"

#include <QScopedValueRollback>

namespace mainwin {

namespace {

// Null and the empty string count as the same, so closing an untouched editor on a null field is
// no change.
bool isBlank(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// Accepts a real date, the slashed form or the ISO form, so a stored text and an editor's QDate
// can be compared.
QDate asDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    const QString text = value.toString().trimmed();
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
    return date.isValid() ? date : QDate::fromString(text, Qt::ISODate);
}

// Whether writing value would leave the field as it is; an editor that is
// merely closed must not start editing the record.
bool sameValue(const store::Column &column, const QVariant &stored, const QVariant &value)
{
    // A null boolean reads as false, so writing false over it starts no edit.
    if (column.type == store::ColumnType::Boolean)
        return stored.toBool() == value.toBool();
    // Two blanks are equal, and a blank never equals a filled value; past this point both sides
    // hold something.
    if (isBlank(stored) || isBlank(value))
        return isBlank(stored) == isBlank(value);
    if (column.type == store::ColumnType::Date)
        return asDate(stored) == asDate(value);
    return stored.toString() == value.toString();
}

} // namespace

// The size is taken from m_columns, not from the parameter, which has been moved from by then.
// This relies on m_columns being declared before m_tableColumns.
DatasetTableModel::DatasetTableModel(GridColumns columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_tableColumns(m_columns.size(), -1)
{
}

DatasetTableModel::~DatasetTableModel() = default;

void DatasetTableModel::setDataset(store::Dataset *dataset)
{
    if (m_dataset == dataset)
        return;
    beginResetModel();
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    // Field names are resolved to table columns once, so cell reads need no search. Mark columns
    // and fields the table lacks get -1.
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_tableColumns[i] = dataset && !m_columns[i].recordMark ? dataset->layout().columnIndex(m_columns[i].field) : -1;
    m_counterColumn = dataset ? dataset->layout().columnIndex(u"Counter") : -1;
    if (dataset) {
        connect(dataset, &store::Dataset::rowsReset, this, &DatasetTableModel::resetRows);
        connect(dataset, &store::Dataset::currentChanged, this, &DatasetTableModel::currentMoved);
        connect(dataset, &store::Dataset::stateChanged, this, &DatasetTableModel::stateMoved);
        connect(dataset, &store::Dataset::fieldChanged, this, &DatasetTableModel::fieldMoved);
        connect(dataset, &QObject::destroyed, this, &DatasetTableModel::datasetDestroyed);
    }
    // The shape comes first because currentRow checks against it. All of this is set before the
    // reset ends, since views read the model again at that point.
    m_shape = liveShape();
    m_markedRow = currentRow();
    m_mark = indicatorAt(m_markedRow);
    endResetModel();
    Q_EMIT currentRecordChanged();
}

store::Dataset *DatasetTableModel::dataset() const
{
    return m_dataset;
}

void DatasetTableModel::setSeasonMarks(SeasonMarks *marks)
{
    if (m_marks)
        disconnect(m_marks, nullptr, this, nullptr);
    m_marks = marks;
    if (marks) {
        connect(marks, &SeasonMarks::marksReset, this, &DatasetTableModel::refreshMarkColumns);
        connect(marks, &SeasonMarks::marksWritten, this, &DatasetTableModel::refreshMarkColumns);
    }
    // Also done for null, so that marks already on screen disappear.
    refreshMarkColumns();
}

void DatasetTableModel::refreshMarkColumns()
{
    // With no rows the last row would be -1, an invalid index.
    if (m_shape.rows == 0)
        return;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].recordMark)
            Q_EMIT dataChanged(index(0, int(i)), index(m_shape.rows - 1, int(i)));
    }
}

// Key under which the marks of a shown row are looked up. It is empty for the row being inserted,
// for a table without a Counter column and for a value that is not a number, and the mark cell is
// then blank and cannot be ticked.
std::optional<qint64> DatasetTableModel::storedCounter(int row) const
{
    if (!m_dataset || m_counterColumn < 0 || row < 0 || row >= m_shape.rows || row == m_shape.insertRow)
        return std::nullopt;
    const int stored = storedIndex(row);
    // The dataset can already have fewer records than the announced shape.
    if (stored >= m_dataset->recordCount())
        return std::nullopt;
    bool ok = false;
    const qint64 counter = m_dataset->valueAt(stored, m_counterColumn).toLongLong(&ok);
    return ok ? std::optional(counter) : std::nullopt;
}

int DatasetTableModel::columnOf(QStringView field) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field == field)
            return int(i);
    }
    return -1;
}

// Describes the dataset as it is now. Five records with an insert at position 2 give 6 rows and
// insert row 2; an inactive dataset gives no rows.
DatasetTableModel::Shape DatasetTableModel::liveShape() const
{
    if (!m_dataset || !m_dataset->isActive())
        return {};
    const bool inserting = m_dataset->state() == store::Dataset::State::Insert;
    const int insertRow = inserting ? m_dataset->currentIndex() : -1;
    return {m_dataset->recordCount() + (inserting ? 1 : 0), insertRow};
}

// Announces the difference between the shown and the live shape in the smallest way that fits.
// From 5 rows, starting an insert at 2 adds one row, and dropping it removes that row. If the new
// record is stored instead, the count stays at 6 while the insert row goes to -1, which fits
// neither case and resets the model.
void DatasetTableModel::followShape()
{
    const Shape live = liveShape();
    if (live == m_shape)
        return;
    QScopedValueRollback changing(m_changingRows, true);
    if (m_shape.insertRow < 0 && live.insertRow >= 0 && live.rows == m_shape.rows + 1) {
        beginInsertRows(QModelIndex(), live.insertRow, live.insertRow);
        // Changed between begin and end, because rowCount answers from m_shape and views expect
        // the old count before and the new one after.
        m_shape = live;
        endInsertRows();
    } else if (m_shape.insertRow >= 0 && live.insertRow < 0 && live.rows == m_shape.rows - 1) {
        beginRemoveRows(QModelIndex(), m_shape.insertRow, m_shape.insertRow);
        m_shape = live;
        endRemoveRows();
    } else {
        beginResetModel();
        m_shape = live;
        m_markedRow = -1;
        endResetModel();
    }
}

void DatasetTableModel::resetRows()
{
    {
        // The inner block ends the flag before currentRecordChanged is sent; a cursor link would
        // otherwise ignore that signal and leave the view off the current row.
        QScopedValueRollback changing(m_changingRows, true);
        beginResetModel();
        m_shape = liveShape();
        m_markedRow = -1;
        endResetModel();
    }
    updateIndicator();
    Q_EMIT currentRecordChanged();
}

// The dataset is already being destroyed, so nothing here calls it. The shape is emptied before
// the reset ends, so views asking again find no rows.
void DatasetTableModel::datasetDestroyed()
{
    QScopedValueRollback changing(m_changingRows, true);
    beginResetModel();
    std::fill(m_tableColumns.begin(), m_tableColumns.end(), -1);
    m_shape = {};
    m_markedRow = -1;
    endResetModel();
}

void DatasetTableModel::currentMoved()
{
    // The shape has to be right first: currentRow and refreshRow both check their row against it.
    followShape();
    refreshRow(currentRow());
    updateIndicator();
    Q_EMIT currentRecordChanged();
}

void DatasetTableModel::stateMoved()
{
    // Beginning an edit changes no value; refreshing the row here would also
    // reset a cell editor the user is typing into.
    followShape();
    updateIndicator();
    Q_EMIT currentRecordChanged();
}

void DatasetTableModel::fieldMoved(int tableColumn)
{
    const int row = currentRow();
    if (row < 0 || row >= m_shape.rows)
        return;
    // The argument is a table column, and several model columns may show it, so the loop does not
    // stop at the first match. With table columns 4, -1 and 7, a change in 7 updates model column
    // 2.
    for (size_t i = 0; i < m_tableColumns.size(); ++i) {
        if (m_tableColumns[i] == tableColumn) {
            const QModelIndex cell = index(row, int(i));
            Q_EMIT dataChanged(cell, cell);
        }
    }
}

void DatasetTableModel::refreshRow(int row)
{
    if (row < 0 || row >= m_shape.rows || m_columns.empty())
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

// Repaints only the header sections concerned. Moving from row 3 to 5 signals both; going from
// browsing to editing on row 5 signals 5 once.
void DatasetTableModel::updateIndicator()
{
    const int row = currentRow();
    const QString mark = indicatorAt(row);
    if (row == m_markedRow && mark == m_mark)
        return;
    const int old = m_markedRow;
    m_markedRow = row;
    m_mark = mark;
    // The old row may have gone with a removal.
    if (old >= 0 && old < m_shape.rows)
        Q_EMIT headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row != old)
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

QString DatasetTableModel::indicatorAt(int row) const
{
    if (row < 0 || !m_dataset)
        return QString();
    switch (m_dataset->state()) {
    case store::Dataset::State::Edit:
        return editMark();
    case store::Dataset::State::Insert:
        return insertMark();
    default:
        return browseMark();
    }
}

int DatasetTableModel::currentRow() const
{
    if (!m_dataset || !m_dataset->isActive())
        return -1;
    const int current = m_dataset->currentIndex();
    // Checked against the announced rows, not the record count, so callers never get a row the
    // views do not know yet.
    return current < m_shape.rows ? current : -1;
}

// Rows below the one being inserted are shifted by one: with insert row 2, row 1 is record 1 and
// row 3 is record 2. The insert row itself has no stored record, so callers deal with it
// beforehand.
int DatasetTableModel::storedIndex(int row) const
{
    if (m_shape.insertRow >= 0 && row > m_shape.insertRow)
        return row - 1;
    return row;
}

// The inserted row and the record under edit show their pending values; other rows show what is
// stored. Callers make sure that a dataset is set.
QVariant DatasetTableModel::valueAt(int row, int tableColumn) const
{
    if (row == m_shape.insertRow)
        return m_dataset->value(tableColumn);
    const int stored = storedIndex(row);
    if (stored < 0 || stored >= m_dataset->recordCount())
        return QVariant();
    if (m_dataset->state() == store::Dataset::State::Edit && stored == m_dataset->currentIndex())
        return m_dataset->value(tableColumn);
    return m_dataset->valueAt(stored, tableColumn);
}

// Null for a mark column, an unknown field or no dataset. Callers rely on this: a non-null result
// also means that m_dataset may be used.
const store::Column *DatasetTableModel::tableColumn(int modelColumn) const
{
    if (!m_dataset || modelColumn < 0 || modelColumn >= int(m_columns.size()))
        return nullptr;
    const int column = m_tableColumns[size_t(modelColumn)];
    return column < 0 ? nullptr : &m_dataset->layout().columns[size_t(column)];
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shape.rows;
}

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (index.column() >= 0 && index.column() < int(m_columns.size())) {
        // Handled ahead of tableColumn, which has no table column for these and would return null.
        if (const auto mark = m_columns[size_t(index.column())].recordMark) {
            const auto counter = storedCounter(index.row());
            if (!m_marks || !m_marks->isBound() || !counter)
                return QVariant();
            const bool on = m_marks->mark(*counter, *mark);
            if (role == Qt::CheckStateRole)
                return on ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::EditRole)
                return on;
            return QVariant();
        }
    }
    const store::Column *column = tableColumn(index.column());
    if (!column || index.row() < 0 || index.row() >= m_shape.rows)
        return QVariant();
    const bool boolean = column->type == store::ColumnType::Boolean;
    switch (role) {
    case Qt::DisplayRole:
        // No text for a boolean, so the cell holds just its check box.
        if (boolean)
            return QVariant();
        return store::Dataset::textOf(*column, valueAt(index.row(), m_tableColumns[size_t(index.column())]));
    case Qt::EditRole: {
        const QVariant value = valueAt(index.row(), m_tableColumns[size_t(index.column())]);
        if (boolean)
            return value.toBool();
        if (column->type == store::ColumnType::Date)
            return value;
        return store::Dataset::textOf(*column, value);
    }
    case Qt::CheckStateRole:
        if (!boolean)
            return QVariant();
        return valueAt(index.row(), m_tableColumns[size_t(index.column())]).toBool() ? Qt::Checked : Qt::Unchecked;
    default:
        return QVariant();
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < int(m_columns.size()))
            return m_columns[size_t(section)].caption;
        return QVariant();
    }
    // Answers from the cached mark rather than the dataset, so the header matches what
    // updateIndicator last announced.
    if (role == Qt::DisplayRole)
        return section == m_markedRow ? m_mark : QString();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() < int(m_columns.size()) && m_columns[size_t(index.column())].recordMark) {
        // A record still being inserted has no stored counter, so its marks cannot be ticked yet.
        if (!m_readOnly && m_marks && m_marks->isBound() && storedCounter(index.row()))
            flags |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
        return flags;
    }
    const store::Column *column = tableColumn(index.column());
    if (m_readOnly || !column)
        return flags;
    flags |= Qt::ItemIsEditable;
    // CheckBoxDelegate toggles only cells that carry this flag.
    if (column->type == store::ColumnType::Boolean)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool DatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.column() >= 0 && index.column() < int(m_columns.size())) {
        if (const auto mark = m_columns[size_t(index.column())].recordMark) {
            const auto counter = storedCounter(index.row());
            if (m_readOnly || !m_marks || !counter || (role != Qt::CheckStateRole && role != Qt::EditRole))
                return false;
            const bool on = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
            // A mark is written at once, without moving the dataset or starting an edit. Setting
            // the state it already has succeeds without a write.
            return m_marks->mark(*counter, *mark) == on || m_marks->setMark(*counter, *mark, on);
        }
    }
    const store::Column *column = tableColumn(index.column());
    if (m_readOnly || m_followingDataset || !column || !m_dataset->isActive())
        return false;
    if (index.row() < 0 || index.row() >= m_shape.rows)
        return false;
    const bool boolean = column->type == store::ColumnType::Boolean;
    QVariant written;
    if (role == Qt::CheckStateRole && boolean)
        written = value.toInt() == Qt::Checked;
    else if (role == Qt::EditRole)
        written = value;
    else
        return false;

    const int tableColumnIndex = m_tableColumns[size_t(index.column())];
    // Tested before makeCurrent, so leaving an unchanged cell neither moves the dataset nor begins
    // an edit.
    if (sameValue(*column, valueAt(index.row(), tableColumnIndex), written))
        return true;
    // The row may lie elsewhere once a pending change of another record is stored.
    if (!makeCurrent(index.row()))
        return false;
    // An edit or insert already under way is continued, so several cells of one record end up in
    // the same pending change.
    if (!m_dataset->isEditing() && !m_dataset->edit())
        return false;
    m_dataset->setValue(tableColumnIndex, written);
    return true;
}

bool DatasetTableModel::makeCurrent(int row)
{
    if (!m_dataset || !m_dataset->isActive() || row < 0 || row >= m_shape.rows)
        return false;
    // This also covers the row being inserted, which has no row id to locate.
    if (row == currentRow())
        return true;
    const int stored = storedIndex(row);
    if (stored >= m_dataset->recordCount())
        return false;
    // Located by row id, not position: with insert row 2, row 4 is stored record 3, and the id of
    // that record is what is looked for.
    return m_dataset->locate(m_dataset->rowIdAt(stored));
}

} // namespace mainwin

namespace mainwin {

// Called when text in an open cell editor changes, so the record shows as edited before the value
// is written. It writes nothing itself, and repeated calls for the same row just find the edit in
// progress.
bool DatasetTableModel::beginEditing(int row)
{
    if (m_readOnly || m_followingDataset || !makeCurrent(row))
        return false;
    return m_dataset->isEditing() || m_dataset->edit();
}

} // namespace mainwin
