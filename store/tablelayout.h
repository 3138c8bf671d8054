#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <functional>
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

// One step in the history of a table file: brings a file of version - 1 to
// version. It runs in one transaction with the setting of the new user
// version, so a step that throws StoreError leaves the file as it was.
// Identifiers in its SQL come from the program's own layouts; values are bound.
struct UpgradeStep {
    int version;
    QString purpose; // what the step does, told when it fails
    std::function<void(SqliteDb &db, const QString &schema)> apply;
};

// The stored layout of one table, one table to a file: columns in stored
// order, key and index, and the steps that bring files of earlier versions to
// this layout. Adding a column means adding it to columns and a step that adds
// it to existing files; a new file starts at the newest version directly.
struct TableLayout {
    QString name;
    std::vector<Column> columns;
    QString primaryKey;   // an AutoInc column, or empty for the row id
    QString indexName;
    QString indexColumn;
    // Oldest first, for versions 2, 3, ...; version 1 is the layout without them.
    std::vector<UpgradeStep> upgrades{};
    // A key of several columns, written as the table's own PRIMARY KEY
    // constraint; empty for the tables keyed by one column or the row id.
    std::vector<QString> keyColumns{};
    // Columns the index holds after indexColumn, so that the queries reading
    // only them never read the table; empty for the index of one column.
    std::vector<QString> indexCovers{};

    int columnIndex(QStringView columnName) const; // -1 when missing
    const Column &column(QStringView columnName) const; // throws StoreError when missing
    // The user version files of this layout carry.
    int version() const { return 1 + int(upgrades.size()); }

    // Statements that create the table and its index when missing. Nothing in
    // them needs more than plain SQLite, so any SQLite tool can read the file.
    QString createTableSql(const QString &schema) const;
    QString createIndexSql(const QString &schema) const;
};

// The usual step: adds a column of the layout, nullable and of the layout's
// type, to the table of an older file, and gives the rows it holds the value
// filled (bound, so any value is safe; null leaves them empty).
UpgradeStep addColumnStep(int version, QString purpose, QString table, Column column, QVariant filled = {});

// What ensureTable found in a table file and made of it.
struct TableFileStatus {
    enum class State {
        Current,  // created, up to date or brought up to date: may be written
        Newer,    // made by a newer program: never written; the columns known here are read
        Outdated, // older, and could not be brought up to date: read only, and the
                  // columns the file lacks read as null
    };
    State state = State::Current;
    int fileVersion = 0; // the file's version now; the table without a version number counts as 1
    QString failure;     // which upgrade step failed and why; empty unless one failed

    bool writable() const { return state == State::Current; }
};

enum class TableAccess { ReadWrite, ReadOnly };

// Brings the table file under schema to the layout's version: a missing table
// is created at the newest version with its index; an older file runs the
// upgrade steps it lacks, each in its own transaction. A file of version 0
// that holds the table (from other tools, or before versions were written)
// counts as version 1 and is left unwritten until a step is due. Nothing is
// written to a newer file, nor with ReadOnly access, nor to a file SQLite
// opened read-only. Throws StoreError when the table is missing and cannot be
// created, or on failures outside the steps.
TableFileStatus ensureTable(SqliteDb &db, const TableLayout &layout, const QString &schema,
                            TableAccess access = TableAccess::ReadWrite);

bool tableExists(SqliteDb &db, const QString &schema, const QString &table);
// The names of the table's columns as the file holds them, in stored order.
QStringList storedColumnNames(SqliteDb &db, const QString &schema, const QString &table);
int userVersion(SqliteDb &db, const QString &schema);

} // namespace store
