#pragma once

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

namespace store {

class SqliteDb;

enum class ColumnType { AutoInc, Boolean, Integer, VarChar, Date, Memo, Graphic };

struct Column {
    Column(QString columnName, ColumnType columnType, int bytes = 0, QString displayName = {}, bool required = false)
        : name(std::move(columnName)), type(columnType), size(bytes), label(std::move(displayName)), notNull(required)
    {
    }

    QString name;
    ColumnType type;
    int size = 0;      // bytes of CP932, for VarChar
    QString label;     // what views and exports show; empty: the name
    bool notNull = false;
    // What windows call the field where the exported header keeps the stored
    // name (the record number, the print mark); empty: as displayLabel.
    QString caption;

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    // The field's name on screen: the grid's headers, the field picker.
    QString screenCaption() const { return caption.isEmpty() ? displayLabel() : caption; }
};

// The stored layout of one table: columns in stored order, key and index.
struct TableLayout {
    QString name;
    std::vector<Column> columns;
    QString primaryKey;   // an AutoInc column, or empty for the row id
    QString indexName;
    QString indexColumn;
    // A key of several columns, written as the table's own PRIMARY KEY
    // constraint; empty for the tables keyed by one column or the row id.
    std::vector<QString> keyColumns = {};
    // Columns the index holds after indexColumn, so that the queries reading
    // only them never read the table; empty for the index of one column.
    std::vector<QString> indexCovers = {};

    int columnIndex(QStringView columnName) const; // -1 when missing
    const Column &column(QStringView columnName) const; // throws StoreError when missing

    // Statements that create the table and its index when missing. Nothing in
    // them needs more than plain SQLite, so any SQLite tool can read the file.
    QString createTableSql(const QString &schema) const;
    QString createIndexSql(const QString &schema) const;
};

// Creates the table (with user version 1) and its index in the database under
// schema, each only when missing; an existing table is never altered.
void ensureTable(SqliteDb &db, const TableLayout &layout, const QString &schema);

bool tableExists(SqliteDb &db, const QString &schema, const QString &table);

} // namespace store
