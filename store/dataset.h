#pragma once

#include "filterexpression.h"
#include "rowidcondition.h"
#include "sqlitedb.h"
#include "tablelayout.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace store {

class RowIndex;

// A cursor over one table, as the views and commands of the program share it:
// the rows that the filter and the master link let through, in the table's
// order, one current row, and a pending row while editing or inserting.
//
// Operations that a row rule may refuse return false when refused; the rule
// has already told the user why. Database failures throw StoreError and leave
// the pending row as it was, so nothing typed is lost.
//
// The table file is expected at the layout's version (see ensureTable); columns
// that a read-only file of an earlier version lacks read as null.
class Dataset : public QObject {
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class Event { BeforeInsert, AfterInsert, AfterEdit, BeforePost, AfterPost, AfterScroll };
    // Before-events refuse by returning false; the result of after-events is ignored.
    using Handler = std::function<bool(Dataset &)>;
    // Runs inside the delete's transaction, before the row goes (for dependent rows).
    using DeleteHook = std::function<void(SqliteDb &, const Dataset &)>;

    Dataset(SqliteDb &db, const TableLayout &layout, QString schema, QObject *parent = nullptr);
    ~Dataset() override;

    const TableLayout &layout() const { return m_layout; }
    const QString &tableName() const { return m_layout.name; }

    // Order: the column (optionally in Japanese order), ties by row id. Empty: row id only.
    // A table in Japanese order without a master link keeps its order and the
    // values its filters test in memory, so moving and filtering read no rows.
    void setOrder(const QString &column, bool japanese);
    // Columns that filters of this table will test, read into memory with the
    // order so that a change of filter reads nothing (other columns are read
    // when a filter first tests them).
    void setFilterColumns(const QStringList &columns);
    // Takes over an index of this table built elsewhere from the same rows
    // (a prefetch), before the table is opened; null changes nothing.
    void adoptIndex(std::unique_ptr<RowIndex> index);
    // The index of an open table kept in Japanese order, built; null otherwise.
    const RowIndex *rowIndex() const;
    void setMasterLink(Dataset *master, const QString &masterField, const QString &detailField);
    void setHandler(Event event, Handler handler);
    void setDeleteHook(DeleteHook hook) { m_deleteHook = std::move(hook); }

    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isModified() const { return m_modified; }
    // A read-only table refuses every change silently: editing, new rows, deletes.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Stored rows that pass the filter and the link; a row being inserted is not counted.
    int recordCount() const { return int(m_ids.size()); }
    bool isEmpty() const { return m_ids.empty(); }
    // Position of the current row (of the row being inserted, while inserting); -1 when none.
    int currentIndex() const { return m_current; }
    qint64 rowIdAt(int index) const { return m_ids.at(size_t(index)); }
    std::optional<qint64> currentRowId() const;

    // Moving first stores a changed row (or drops an unchanged one); false when
    // that was refused, and then the cursor stays where it was.
    bool first();
    bool prior();
    bool next();
    bool last();
    bool moveTo(int index);
    bool locate(qint64 rowId);

    // Begins editing the current row; on an empty table it begins a new row instead.
    bool edit();
    // Begins a new row at the current position, or at the end. A detail first
    // ends the editing of its master row, so the new row has a stored owner.
    bool insert();
    bool append();
    bool post();
    void cancel();
    // Deletes the current row (a row being inserted is discarded instead).
    bool remove();
    // Ends editing: stores a changed row, drops an unchanged one.
    bool checkBrowseMode();
    // Reads the rows again, keeping the current row where it still passes.
    bool refresh();

    QString filterText() const { return m_filterText; }
    bool isFiltered() const { return m_filtered; }
    // Ends editing first; false when that was refused (the old filter stays).
    // A malformed text throws StoreError before anything changes. The row-id
    // conditions, tested with the filter, let other tables decide too.
    bool setFilter(const QString &text, bool filtered, std::vector<RowIdCondition> conditions = {});
    // Reads which rows pass again, after a table that a row-id condition asks
    // changed; the current row stays where it still passes.
    bool refilter();

    // Fields of the current row, or of the pending row while editing or inserting.
    QVariant value(QStringView column) const;
    QVariant value(int column) const;
    bool isNull(QStringView column) const { return value(column).isNull(); }
    QString text(QStringView column) const;
    qint64 integer(QStringView column) const { return value(column).toLongLong(); }
    bool boolean(QStringView column) const { return value(column).toBool(); }
    QDate date(QStringView column) const { return value(column).toDate(); }
    QByteArray blob(QStringView column) const { return value(column).toByteArray(); }

    // Only while editing or inserting. Text is cut to the column's size; empty
    // text, an invalid date and an empty blob store as null.
    void setValue(QStringView column, const QVariant &value);
    void setValue(int column, const QVariant &value);
    void setText(QStringView column, const QString &value) { setValue(column, value); }
    void setDate(QStringView column, const QDate &value) { setValue(column, value); }
    void setBoolean(QStringView column, bool value) { setValue(column, value); }
    void setInteger(QStringView column, qint64 value) { setValue(column, value); }
    void setBlob(QStringView column, const QByteArray &value) { setValue(column, value); }
    void clear(QStringView column) { setValue(column, QVariant()); }

    // A stored row by position, for views; null outside the rows.
    QVariant valueAt(int index, int column) const;
    // A stored row by position as SQLite holds it, for readers of many rows
    // (an export) that would only churn the cache: read gets a statement whose
    // columns are the layout's, in order, or null when the row is gone.
    void readStoredRow(int index, const std::function<void(const SqliteStatement *row)> &read) const;
    // A value as SQLite holds it, in the form value() gives.
    static QVariant storedValue(const Column &column, const QVariant &stored);

    // The text form of a value of the given column: dates as yyyy/MM/dd,
    // booleans as True/False.
    static QString textOf(const Column &column, const QVariant &value);

Q_SIGNALS:
    void stateChanged();
    // The current row is another one, or the rows were read anew.
    void currentChanged();
    // The set or order of rows changed; views read them anew.
    void rowsReset();
    // A field of the pending row changed.
    void fieldChanged(int column);

private:
    using Row = QVector<QVariant>;

    int columnOrThrow(QStringView column) const;
    void requireActive() const;
    bool fire(Event event);
    bool beginNewRow(bool atEnd);
    void reloadIds(bool keepCache = false);
    const Row &rowAt(int index) const;
    Row readRow(qint64 rowId) const;
    SqliteStatement &rowQuery() const;
    QVariant normalised(const Column &column, const QVariant &value) const;
    qint64 insertPending();
    void updatePending(qint64 rowId);
    void setState(State state);
    void moved(bool runScrollEvent);
    void followMaster();
    void placeAfterReload(std::optional<qint64> rowId, int fallbackIndex);
    bool changesRowSet() const;
    QString qualifiedTable() const;
    bool keepsIndex() const;
    void reloadIdsFromIndex();
    void applyRowIdConditions();

    SqliteDb &m_db;
    const TableLayout &m_layout;
    QString m_schema;
    QString m_orderSql;
    int m_orderColumn = -1;
    bool m_japaneseOrder = false;
    QStringList m_filterColumns;
    std::unique_ptr<RowIndex> m_index;
    mutable std::optional<SqliteStatement> m_rowQuery;
    std::optional<SqliteStatement> m_idsQuery;
    QString m_idsSql;

    QString m_filterText;
    bool m_filtered = false;
    FilterExpression m_filter;
    std::vector<RowIdCondition> m_rowIdConditions;

    Dataset *m_master = nullptr;
    int m_masterField = -1;
    int m_detailField = -1;
    QVariant m_linkedKey;

    std::vector<qint64> m_ids;
    int m_current = -1;
    State m_state = State::Inactive;

    Row m_pending;
    std::vector<bool> m_changed;
    bool m_modified = false;
    bool m_readOnly = false;
    int m_indexBeforeInsert = -1;
    qint64 m_editRowId = 0;

    mutable QHash<qint64, Row> m_cache;
    int m_cacheLimit = 4096;

    QHash<int, Handler> m_handlers;
    DeleteHook m_deleteHook;
};

} // namespace store
