/*
 * Keeps the row ids that pass as a list in memory and reads the rows themselves on demand into a
 * cache. reloadIds() fills the list, either by an SQL query or, for a table in Japanese order
 * without a master, from a RowIndex; placeAfterReload() then finds the current row in it again.
 * Edits collect in m_pending, with m_changed marking the touched columns, until post() writes them
 * or cancel() drops them. Moving, filtering and refreshing go through checkBrowseMode() first, so
 * the list is not rebuilt under a pending row. A detail table follows its master through the
 * currentChanged signal.
 */
#include "dataset.h"

#include "cp932.h"
#include "japanesecollation.h"
#include "rowindex.h"
#include "storeerror.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>

namespace store {

Dataset::Dataset(SqliteDb &db, const TableLayout &layout, QString schema, QObject *parent)
    : QObject(parent), m_db(db), m_layout(layout), m_schema(std::move(schema))
{
    const bool holdsPictures = std::any_of(layout.columns.begin(), layout.columns.end(),
                                           [](const Column &c) { return c.type == ColumnType::Graphic; });
    // Photos can be megabytes each; keep only a few of those rows in memory.
    m_cacheLimit = holdsPictures ? 32 : 4096;
    setOrder(QString(), false);
}

Dataset::~Dataset() = default;

QString Dataset::qualifiedTable() const
{
    return QStringLiteral("\"%1\".\"%2\"").arg(m_schema, m_layout.name);
}

// Only prepares the ORDER BY text; the ids keep their old order until the next reload. The index
// is dropped because it was built for the previous column. The trailing rowid makes the order of
// equal values definite.
void Dataset::setOrder(const QString &column, bool japanese)
{
    m_index.reset();
    m_japaneseOrder = japanese && !column.isEmpty();
    if (column.isEmpty()) {
        m_orderColumn = -1;
        m_orderSql = QStringLiteral("ORDER BY rowid");
        return;
    }
    m_orderColumn = columnOrThrow(column);
    m_orderSql = QStringLiteral("ORDER BY \"%1\"%2, rowid")
                     .arg(m_layout.columns[size_t(m_orderColumn)].name,
                          japanese ? QStringLiteral(" COLLATE ") + QLatin1StringView(kJapaneseCollation) : QString());
}

void Dataset::setFilterColumns(const QStringList &columns)
{
    // All names are checked before the list is replaced, so an unknown column throws and leaves
    // the old list in place.
    for (const QString &column : columns)
        columnOrThrow(column);
    m_filterColumns = columns;
}

void Dataset::adoptIndex(std::unique_ptr<RowIndex> index)
{
    // An index that cannot be used is destroyed here with the parameter. Once the table is open it
    // is too late, as the ids have already been read.
    if (!index || !keepsIndex() || isActive())
        return;
    index->rebind(m_db, qualifiedTable());
    m_index = std::move(index);
}

const RowIndex *Dataset::rowIndex() const
{
    return isActive() && m_index && m_index->isBuilt() ? m_index.get() : nullptr;
}

bool Dataset::keepsIndex() const
{
    // With a master link the rows depend on the master's key, which the SQL query tests; the index
    // path in reloadIds() has no step for it.
    return m_japaneseOrder && !m_master;
}

void Dataset::setMasterLink(Dataset *master, const QString &masterField, const QString &detailField)
{
    // Drops the connection to the former master, so that its moves no longer reload this table.
    // Each master field is looked up in the master's layout and the detail field in this one; both
    // become -1 without a master.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterField = master ? master->columnOrThrow(masterField) : -1;
    m_detailField = master ? columnOrThrow(detailField) : -1;
    if (master)
        connect(master, &Dataset::currentChanged, this, &Dataset::followMaster);
}

void Dataset::setHandler(Event event, Handler handler)
{
    m_handlers.insert(int(event), std::move(handler));
}

void Dataset::open()
{
    if (isActive())
        return;
    reloadIds();
    m_current = m_ids.empty() ? -1 : 0;
    setState(State::Browse);
    Q_EMIT rowsReset();
    Q_EMIT currentChanged();
}

void Dataset::close()
{
    m_index.reset();
    m_ids.clear();
    m_cache.clear();
    m_pending.clear();
    m_modified = false;
    m_current = -1;
    m_rowQuery.reset();
    m_idsQuery.reset();
    setState(State::Inactive);
    Q_EMIT rowsReset();
}

std::optional<qint64> Dataset::currentRowId() const
{
    // While inserting, m_current is the place of the unsaved row, and the id stored at that
    // position belongs to another row or does not exist.
    if (m_state == State::Insert || m_current < 0 || m_current >= recordCount())
        return std::nullopt;
    return m_ids[size_t(m_current)];
}

bool Dataset::first()
{
    return moveTo(0);
}

bool Dataset::prior()
{
    // Editing ends before m_current is read, because posting may move the row. If a row at index 3
    // sorts to index 7 when posted, prior() must go to 6, not 2.
    if (!checkBrowseMode())
        return false;
    return m_current > 0 ? moveTo(m_current - 1) : true;
}

bool Dataset::next()
{
    if (!checkBrowseMode())
        return false;
    return m_current + 1 < recordCount() ? moveTo(m_current + 1) : true;
}

bool Dataset::last()
{
    // Posting an inserted row can raise the record count, so the last index is worked out only
    // afterwards.
    if (!checkBrowseMode())
        return false;
    return moveTo(recordCount() - 1);
}

bool Dataset::moveTo(int index)
{
    requireActive();
    if (!checkBrowseMode())
        return false;
    if (m_ids.empty())
        return true;
    index = std::clamp(index, 0, recordCount() - 1);
    if (index != m_current) {
        m_current = index;
        moved(true);
    }
    return true;
}

bool Dataset::locate(qint64 rowId)
{
    requireActive();
    if (!checkBrowseMode())
        return false;
    const auto it = std::find(m_ids.begin(), m_ids.end(), rowId);
    if (it == m_ids.end())
        return false;
    return moveTo(int(it - m_ids.begin()));
}

bool Dataset::edit()
{
    requireActive();
    if (isEditing())
        return true;
    if (m_readOnly)
        return false;
    if (m_ids.empty())
        return insert();
    m_editRowId = m_ids[size_t(m_current)];
    // Edits go to a copy, so the cached row keeps the stored values and cancel() needs to restore
    // nothing.
    m_pending = rowAt(m_current);
    m_changed.assign(m_layout.columns.size(), false);
    m_modified = false;
    setState(State::Edit);
    fire(Event::AfterEdit);
    return true;
}

bool Dataset::insert()
{
    return beginNewRow(false);
}

bool Dataset::append()
{
    return beginNewRow(true);
}

bool Dataset::beginNewRow(bool atEnd)
{
    requireActive();
    if (m_readOnly || !checkBrowseMode())
        return false;
    // A new detail row takes the master row's key, which a master row still
    // being inserted does not have yet: store the master first, as a move would.
    if (m_master && m_master->isEditing() && !m_master->checkBrowseMode())
        return false;
    if (!fire(Event::BeforeInsert))
        return false;
    // Read after the master was stored, since that can make followMaster() reload this table and
    // change m_current.
    m_indexBeforeInsert = m_current;
    m_pending = Row(int(m_layout.columns.size()));
    m_changed.assign(m_layout.columns.size(), false);
    m_modified = false;
    if (m_master) {
        // The new row belongs to the master's current row; filling that in alone
        // does not make the row worth storing.
        m_pending[m_detailField] = m_master->value(m_masterField);
        m_changed[size_t(m_detailField)] = true;
    }
    // With 5 rows, append() sets the position to 5, one past the last stored row. insert() at
    // position 2 stays at 2, although m_ids[2] is still the stored row there. Until post() or
    // cancel(), m_current must therefore not be used to look up m_ids.
    m_current = atEnd || m_current < 0 ? recordCount() : m_current;
    setState(State::Insert);
    fire(Event::AfterInsert);
    moved(true);
    return true;
}

// Tells whether an edit may have changed the row's place or whether it still passes: it touched
// the order column, the link column or a column the filter tests. A touched column counts even
// when its value is the same. If none was touched, post() can skip reading the ids again.
bool Dataset::changesRowSet() const
{
    auto changed = [this](int column) { return column >= 0 && m_changed[size_t(column)]; };
    if (changed(m_orderColumn) || changed(m_detailField))
        return true;
    if (m_filtered)
        return std::any_of(m_filter.columns().begin(), m_filter.columns().end(), changed);
    return false;
}

bool Dataset::post()
{
    requireActive();
    if (!isEditing())
        return true;
    // A refusal leaves the state and the pending row as they are, so the user can go on editing.
    if (!fire(Event::BeforePost))
        return false;
    std::optional<qint64> rowId;
    // Used when the posted row does not pass the filter. With 5 stored rows, a row appended at 5
    // that is filtered out leaves the cursor on index 4.
    const int fallback = m_current;
    bool reload = true;
    if (m_state == State::Insert) {
        rowId = insertPending();
        // The index must know the row before reloadIds() below, which selects the ids from it.
        if (m_index)
            m_index->refresh(*rowId);
    } else {
        rowId = m_editRowId;
        reload = changesRowSet();
        // An edit that set no field writes nothing; updatePending() would otherwise build an
        // UPDATE with an empty SET list, which is not valid SQL.
        if (std::find(m_changed.begin(), m_changed.end(), true) != m_changed.end()) {
            updatePending(m_editRowId);
            if (m_index)
                m_index->refresh(m_editRowId);
        }
    }
    m_pending.clear();
    m_modified = false;
    if (reload) {
        reloadIds();
        placeAfterReload(rowId, fallback);
    }
    // Views hear of the new rows before the state, so none sees the one without the other.
    m_state = State::Browse;
    if (reload)
        Q_EMIT rowsReset();
    Q_EMIT stateChanged();
    fire(Event::AfterPost);
    Q_EMIT currentChanged();
    return true;
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const bool wasInsert = m_state == State::Insert;
    m_pending.clear();
    m_modified = false;
    if (wasInsert) {
        // Goes back to the row that was current before the insert. The index is -1 if there was
        // none, and clamping turns that into the first row when rows exist now.
        m_current = m_ids.empty() ? -1 : std::clamp(m_indexBeforeInsert, 0, recordCount() - 1);
        setState(State::Browse);
        moved(true);
    } else {
        setState(State::Browse);
        Q_EMIT currentChanged();
    }
}

bool Dataset::remove()
{
    requireActive();
    if (m_readOnly)
        return false;
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_ids.empty())
        return false;
    // Unsaved changes to a row about to be deleted are dropped without running the post rules.
    if (m_state == State::Edit) {
        m_pending.clear();
        m_modified = false;
        setState(State::Browse);
    }
    const qint64 rowId = m_ids[size_t(m_current)];
    {
        SqliteTransaction transaction(m_db);
        // Runs before the DELETE and in the same transaction, so the hook can still read the
        // current row's fields and its changes are committed together with the deletion.
        if (m_deleteHook)
            m_deleteHook(m_db, *this);
        SqliteStatement statement = m_db.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualifiedTable()));
        statement.bindInt(1, rowId);
        statement.run();
        transaction.commit();
    }
    if (m_index)
        m_index->remove(rowId);
    // The same position is kept, so the following row becomes current. Deleting index 4 of 5 rows
    // gives index 3, and deleting the only row gives -1.
    const int fallback = m_current;
    reloadIds();
    placeAfterReload(std::nullopt, fallback);
    Q_EMIT rowsReset();
    moved(true);
    return true;
}

// False only when post() was refused. m_modified decides, not m_changed, so a new detail row
// holding nothing but its master's key is dropped.
bool Dataset::checkBrowseMode()
{
    if (!isEditing())
        return true;
    if (m_modified)
        return post();
    cancel();
    return true;
}

bool Dataset::refresh()
{
    requireActive();
    if (!checkBrowseMode())
        return false;
    // Asked after editing has ended, so a row just inserted has its id and stays current.
    const auto rowId = currentRowId();
    m_index.reset(); // the table may have been written past this cursor
    reloadIds();
    placeAfterReload(rowId, m_current);
    Q_EMIT rowsReset();
    Q_EMIT currentChanged();
    return true;
}

bool Dataset::setFilter(const QString &text, bool filtered, std::vector<RowIdCondition> conditions)
{
    // Parsed into a local first: a malformed text throws here, before the pending row is posted or
    // the old filter is replaced.
    FilterExpression parsed = FilterExpression::parse(text, m_layout);
    if (isActive() && !checkBrowseMode())
        return false;
    m_filterText = text;
    m_filtered = filtered;
    m_filter = std::move(parsed);
    m_rowIdConditions = std::move(conditions);
    if (isActive()) {
        reloadIds(true); // the rows themselves are as they were
        m_current = m_ids.empty() ? -1 : 0;
        Q_EMIT rowsReset();
        moved(true);
    }
    return true;
}

bool Dataset::refilter()
{
    requireActive();
    if (!checkBrowseMode())
        return false;
    const auto rowId = currentRowId();
    reloadIds(true);
    placeAfterReload(rowId, m_current);
    Q_EMIT rowsReset();
    Q_EMIT currentChanged();
    return true;
}

QVariant Dataset::value(QStringView column) const
{
    return value(columnOrThrow(column));
}

QVariant Dataset::value(int column) const
{
    // Comes before the range check because a row being inserted may lie past the stored rows, even
    // in an empty table.
    if (isEditing())
        return m_pending.value(column);
    if (m_current < 0 || m_current >= recordCount())
        return QVariant();
    return rowAt(m_current).value(column);
}

QString Dataset::text(QStringView column) const
{
    const int index = columnOrThrow(column);
    return textOf(m_layout.columns[size_t(index)], value(index));
}

QString Dataset::textOf(const Column &column, const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (column.type) {
    case ColumnType::Date:
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case ColumnType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

void Dataset::setValue(QStringView column, const QVariant &value)
{
    setValue(columnOrThrow(column), value);
}

void Dataset::setValue(int column, const QVariant &value)
{
    if (!isEditing())
        throw StoreError(QStringLiteral("テーブル %1 は編集中ではありません。").arg(m_layout.name));
    // The pending row holds values in the form the column will store, so value() shows at once any
    // text that was cut or any date that became null.
    m_pending[column] = normalised(m_layout.columns[size_t(column)], value);
    m_changed[size_t(column)] = true;
    m_modified = true;
    Q_EMIT fieldChanged(column);
}

QVariant Dataset::valueAt(int index, int column) const
{
    if (index < 0 || index >= recordCount())
        return QVariant();
    return rowAt(index).value(column);
}

int Dataset::columnOrThrow(QStringView column) const
{
    const int index = m_layout.columnIndex(column);
    if (index < 0)
        throw StoreError(QStringLiteral("テーブル %1 に列 %2 はありません。").arg(m_layout.name, column.toString()));
    return index;
}

void Dataset::requireActive() const
{
    if (!isActive())
        throw StoreError(QStringLiteral("テーブル %1 が開かれていません。").arg(m_layout.name));
}

bool Dataset::fire(Event event)
{
    const auto it = m_handlers.constFind(int(event));
    return it == m_handlers.constEnd() || (*it)(*this);
}

// Fills m_ids from memory. The columns for later filters and those of the current filter are both
// handed to the index before it is built, so the build can read them with the order. With the
// filter off, columns and values stay empty for the selection.
void Dataset::reloadIdsFromIndex()
{
    if (!m_index)
        m_index = std::make_unique<RowIndex>(m_db, qualifiedTable(), m_layout.columns[size_t(m_orderColumn)].name);
    std::vector<QString> columns;
    std::vector<QVariant> values;
    for (const QString &column : m_filterColumns)
        columns.push_back(column);
    m_index->hold(columns);
    columns.clear();
    if (m_filtered) {
        for (int column : m_filter.columns())
            columns.push_back(m_layout.columns[size_t(column)].name);
        values = m_filter.parameters();
    }
    m_index->hold(columns);
    if (!m_index->isBuilt())
        m_index->build();
    m_index->select(columns, values, m_ids);
    applyRowIdConditions();
}

void Dataset::applyRowIdConditions()
{
    if (!m_filtered)
        return;
    // The SQL path puts these conditions into its WHERE clause; here each list is read and applied
    // to m_ids, leaving the order of the remaining ids alone.
    for (const RowIdCondition &condition : m_rowIdConditions) {
        SqliteStatement query = m_db.prepare(condition.idsSql);
        int parameter = 1;
        for (const QVariant &value : condition.parameters)
            query.bind(parameter++, value);
        std::vector<qint64> listed;
        while (query.step())
            listed.push_back(query.columnInt(0));
        std::sort(listed.begin(), listed.end());
        const bool keep = condition.kind == RowIdCondition::Kind::Keep;
        // An id goes when being listed differs from what the condition wants. With ids 1, 2, 3 and
        // 2 listed, Keep leaves 2, and the other kind leaves 1 and 3. The binary search needs the
        // sort above.
        std::erase_if(m_ids, [&](qint64 id) { return std::binary_search(listed.begin(), listed.end(), id) != keep; });
    }
}

void Dataset::reloadIds(bool keepCache)
{
    if (keepsIndex()) {
        reloadIdsFromIndex();
        if (!keepCache)
            m_cache.clear();
        return;
    }
    QStringList conditions;
    if (m_filtered && !m_filter.isEmpty())
        conditions << u'(' + m_filter.sql() + u')';
    if (m_filtered) {
        for (const RowIdCondition &condition : m_rowIdConditions) {
            const bool keep = condition.kind == RowIdCondition::Kind::Keep;
            conditions << QStringLiteral("rowid %1 (%2)").arg(keep ? QStringLiteral("IN") : QStringLiteral("NOT IN"),
                                                              condition.idsSql);
        }
    }
    if (m_master)
        conditions << QStringLiteral("\"%1\" = ?").arg(m_layout.columns[size_t(m_detailField)].name);
    QString sql = QStringLiteral("SELECT rowid FROM %1").arg(qualifiedTable());
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += u' ' + m_orderSql;

    // A statement is prepared again only when the SQL text changes, so following a master just
    // binds another key. The old one is reset first: if preparing throws, m_idsQuery is empty and
    // the next call tries again.
    if (!m_idsQuery || m_idsSql != sql) {
        m_idsQuery.reset();
        m_idsQuery.emplace(m_db.prepare(sql));
        m_idsSql = sql;
    }
    SqliteStatement &query = *m_idsQuery;
    // Values are bound in the order their conditions were joined above: filter, row-id conditions,
    // master key. The two parts must be changed together.
    int parameter = 1;
    if (m_filtered) {
        for (const QVariant &value : m_filter.parameters())
            query.bind(parameter++, value);
        for (const RowIdCondition &condition : m_rowIdConditions) {
            for (const QVariant &value : condition.parameters)
                query.bind(parameter++, value);
        }
    }
    if (m_master) {
        // Remembered so that followMaster() can tell whether the key really changed. A closed
        // master gives a null key, and in SQL a comparison with null matches no row, so the detail
        // is empty.
        m_linkedKey = m_master->isActive() ? m_master->value(m_masterField) : QVariant();
        query.bind(parameter++, m_linkedKey);
    }
    m_ids.clear();
    while (query.step())
        m_ids.push_back(query.columnInt(0));
    // The statement is kept for reuse, and resetting it ends its read of the table.
    query.reset();
    if (!keepCache)
        m_cache.clear();
}

// Makes the given row current if it is still listed, otherwise the nearest valid position to
// fallbackIndex, or -1 with no rows. It emits nothing; callers send the signals themselves.
void Dataset::placeAfterReload(std::optional<qint64> rowId, int fallbackIndex)
{
    if (rowId) {
        const auto it = std::find(m_ids.begin(), m_ids.end(), *rowId);
        if (it != m_ids.end()) {
            m_current = int(it - m_ids.begin());
            return;
        }
    }
    m_current = m_ids.empty() ? -1 : std::clamp(fallbackIndex, 0, recordCount() - 1);
}

// The reference points into the cache and may dangle after the next call, which can clear or
// rehash it; copy the row to keep it. A full cache is emptied whole: with a limit of 32, reading a
// 33rd row leaves only that one.
const Dataset::Row &Dataset::rowAt(int index) const
{
    const qint64 rowId = m_ids.at(size_t(index));
    auto it = m_cache.constFind(rowId);
    if (it != m_cache.constEnd())
        return *it;
    if (m_cache.size() >= m_cacheLimit)
        m_cache.clear();
    return *m_cache.insert(rowId, readRow(rowId));
}

SqliteStatement &Dataset::rowQuery() const
{
    if (!m_rowQuery) {
        // A file too old to be brought up to date, and read only, lacks the
        // columns of later versions: they read as null.
        const QStringList stored = storedColumnNames(m_db, m_schema, m_layout.name);
        QStringList names;
        // NULL holds the place of a missing column, so result column i is always layout column i,
        // as readRow() relies on.
        for (const Column &c : m_layout.columns)
            names << (stored.contains(c.name, Qt::CaseInsensitive) ? u'"' + c.name + u'"' : QStringLiteral("NULL"));
        m_rowQuery.emplace(m_db.prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(names.join(QStringLiteral(", ")), qualifiedTable())));
    }
    return *m_rowQuery;
}

Dataset::Row Dataset::readRow(qint64 rowId) const
{
    SqliteStatement &query = rowQuery();
    query.bindInt(1, rowId);
    Row row(int(m_layout.columns.size()));
    if (query.step()) {
        for (int i = 0; i < row.size(); ++i)
            row[i] = storedValue(m_layout.columns[size_t(i)], query.columnValue(i));
    }
    query.reset();
    return row;
}

void Dataset::readStoredRow(int index, const std::function<void(const SqliteStatement *row)> &read) const
{
    if (index < 0 || index >= recordCount()) {
        read(nullptr);
        return;
    }
    SqliteStatement &query = rowQuery();
    // This is the statement readRow() uses as well. The read function must not fetch another row
    // of this dataset that is not cached, since that would rebind and reset the statement under
    // it.
    query.bindInt(1, m_ids[size_t(index)]);
    const bool found = query.step();
    // Reset even when the reader throws, so the statement holds no read lock.
    struct Reset {
        SqliteStatement &query;
        ~Reset() { query.reset(); }
    } reset{query};
    read(found ? &query : nullptr);
}

QVariant Dataset::storedValue(const Column &column, const QVariant &stored)
{
    if (stored.isNull())
        return QVariant();
    switch (column.type) {
    case ColumnType::Boolean:
        return stored.toLongLong() != 0;
    case ColumnType::Date: {
        const QDate date = QDate::fromString(stored.toString(), Qt::ISODate);
        // Text that is not an ISO date reads as null instead of as an invalid QDate.
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case ColumnType::AutoInc:
    case ColumnType::Integer:
        return stored.toLongLong();
    case ColumnType::VarChar:
    case ColumnType::Memo:
        return stored.toString();
    case ColumnType::Graphic:
        return stored.toByteArray();
    }
    return stored;
}

// Brings a value from the outside into the form storedValue() gives, so pending and stored rows
// look alike to readers.
QVariant Dataset::normalised(const Column &column, const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (column.type) {
    case ColumnType::VarChar: {
        const QString text = value.toString();
        // The size counts CP932 bytes: with a size of 5, three kanji of 2 bytes each are cut to
        // two, 4 bytes, and no half character remains.
        return text.isEmpty() ? QVariant() : QVariant(cp932::cutToBytes(text, column.size));
    }
    case ColumnType::Memo: {
        const QString text = value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case ColumnType::Boolean:
        if (value.typeId() == QMetaType::QString) {
            // QVariant's own conversion would take any text other than empty, "0" or "false" as
            // true; here only "true", in any case, and "1" count.
            const QString text = value.toString().trimmed();
            return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("1");
        }
        return value.toBool();
    case ColumnType::AutoInc:
    case ColumnType::Integer:
        return value.toLongLong();
    case ColumnType::Date: {
        QDate date;
        if (value.typeId() == QMetaType::QDate)
            date = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else {
            const QString text = value.toString().trimmed();
            date = QDate::fromString(text, Qt::ISODate);
            // The slash form is what textOf() produces, so a date shown as text can be set again.
            if (!date.isValid())
                date = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
        }
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case ColumnType::Graphic: {
        const QByteArray bytes = value.toByteArray();
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    }
    return value;
}

// Names every column but the primary key if that is an AutoInc column, and returns the new rowid.
// Another AutoInc column left null gets its number within the INSERT itself: 8 when the highest is
// 7, and 1 in an empty table, where MAX is null.
qint64 Dataset::insertPending()
{
    QStringList names;
    QStringList values;
    std::vector<int> bound;
    for (size_t i = 0; i < m_layout.columns.size(); ++i) {
        const Column &c = m_layout.columns[i];
        if (c.type == ColumnType::AutoInc) {
            if (c.name == m_layout.primaryKey)
                continue; // SQLite numbers it
            if (m_pending[int(i)].isNull()) {
                names << u'"' + c.name + u'"';
                values << QStringLiteral("(SELECT IFNULL(MAX(\"%1\"), 0) + 1 FROM %2)").arg(c.name, qualifiedTable());
                continue;
            }
        }
        names << u'"' + c.name + u'"';
        values << QStringLiteral("?");
        bound.push_back(int(i));
    }
    SqliteStatement statement = m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(qualifiedTable(), names.join(QStringLiteral(", ")),
                                                      values.join(QStringLiteral(", "))));
    // SQLite numbers parameters from 1. Columns filled by the subquery have no parameter, so
    // bound, not the column index, gives the position.
    for (size_t p = 0; p < bound.size(); ++p)
        statement.bind(int(p) + 1, m_pending[bound[p]]);
    statement.run();
    return m_db.lastInsertRowId();
}

// Writes just the columns marked in m_changed, leaving the others as the table has them. At least
// one must be marked.
void Dataset::updatePending(qint64 rowId)
{
    QStringList assignments;
    std::vector<int> bound;
    for (size_t i = 0; i < m_layout.columns.size(); ++i) {
        if (!m_changed[i])
            continue;
        assignments << QStringLiteral("\"%1\" = ?").arg(m_layout.columns[i].name);
        bound.push_back(int(i));
    }
    SqliteStatement statement = m_db.prepare(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(qualifiedTable(), assignments.join(QStringLiteral(", "))));
    int parameter = 1;
    for (int column : bound)
        statement.bind(parameter++, m_pending[column]);
    // The counter has moved past the assignments: after two columns it is 3, the parameter of the
    // WHERE clause.
    statement.bindInt(parameter, rowId);
    statement.run();
    // When post() does not reload the ids, the rest of the cache stays, and this row would still
    // show its old values.
    m_cache.remove(rowId);
}

void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

// The AfterScroll handler runs before the signal, so views and linked details see whatever it has
// set.
void Dataset::moved(bool runScrollEvent)
{
    if (runScrollEvent)
        fire(Event::AfterScroll);
    Q_EMIT currentChanged();
}

void Dataset::followMaster()
{
    if (!isActive())
        return;
    const QVariant key = m_master->value(m_masterField);
    // The master also signals when its row was merely posted or its edit cancelled. With an equal
    // key the detail keeps its rows, position and any pending edit.
    if (key == m_linkedKey)
        return;
    // A photo being edited must not hold the address cursor back.
    if (isEditing() && !checkBrowseMode())
        cancel();
    // Needed even if ending the edit has just reloaded the ids, since a cancelled edit does not,
    // and m_linkedKey would stay at the old key.
    reloadIds();
    m_current = m_ids.empty() ? -1 : 0;
    Q_EMIT rowsReset();
    moved(true);
}

} // namespace store
