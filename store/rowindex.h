#pragma once

#include "japanesesortkey.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <vector>

namespace store {

class ByteReader;
class ByteWriter;
class SqliteDb;
class SqliteStatement;
class FilterExpression;

// What ordering and filtering a table in Japanese order needs, held in memory:
// every row's id, a sort key of its order column, and the values of the
// columns that filters test. One scan fills it; the owner keeps it in step by
// telling it of every row it stores or deletes. SQLite stays the store: the
// index only decides which rows pass and in which order, and gives the same
// answer as the SQL query (NULL first, then texts in Japanese order, ties by
// row id; a comparison passes only on a value SQLite holds equal).
class RowIndex {
public:
    // table: the quoted, schema-qualified name; orderColumn: the column's name.
    RowIndex(SqliteDb &db, QString table, QString orderColumn);
    // Reads through another connection from now on (an index built elsewhere).
    void rebind(SqliteDb &db, QString table);

    bool isBuilt() const { return m_built; }
    // Reads every row: its id, order column and the held columns.
    void build();
    // Columns (by name) whose values filters may test; missing ones are read.
    void hold(const std::vector<QString> &columns);

    // Reads the row again (a stored row, new or changed); one that is gone is dropped.
    void refresh(qint64 rowId);
    void remove(qint64 rowId);

    // The rows for which every column equals its value, in order.
    void select(const std::vector<QString> &columns, const std::vector<QVariant> &values,
                std::vector<qint64> &rowIds) const;

    int size() const { return int(m_order.size()); }

    // The whole built index as bytes, and back, to keep it between runs. What
    // readFrom() did not find whole and consistent it refuses, and the index
    // stays unbuilt. Valid only with the same collation version().
    void writeTo(ByteWriter &out) const;
    bool readFrom(ByteReader &in);
    QByteArray version() const { return m_keyMaker.version(); }
    std::vector<QString> heldColumns() const;

private:
    struct Entry {
        qint64 rowId = 0;
        quint32 keyOffset = 0;
        quint32 keyLength = 0;
    };
    // One held column: its distinct values, and each slot's value as a position among them.
    struct Held {
        QString name;
        std::vector<QVariant> distinct;
        std::vector<QByteArray> distinctText;             // a text's UTF-8, as SQLite holds it
        std::vector<std::optional<qint64>> distinctInteger; // an integer's value
        std::vector<quint32> valueOf;
        quint32 idOf(const QVariant &value);
        quint32 idAt(const SqliteStatement &row, int column);
        quint32 append(const QVariant &value);
        void clear();
    };

    void clearAll();
    quint32 appendKey(const QVariant &value, quint32 &length);
    std::string_view keyOf(const Entry &entry) const;
    bool before(quint32 a, quint32 b) const;
    Held *heldColumn(const QString &name);
    QString selectList() const;
    // Row id to slot, made when first needed: opening needs none.
    void ensureSlotLookup();

    SqliteDb *m_db;
    QString m_table;
    QString m_orderColumn;
    bool m_built = false;
    std::vector<Entry> m_entries; // by slot; a slot of a deleted row has row id 0
    std::vector<quint32> m_order; // slots of the rows, in order
    QHash<qint64, quint32> m_slotOf;
    bool m_slotLookupMade = false;
    std::string m_keys;
    std::vector<Held> m_held;
    JapaneseSortKeyMaker m_keyMaker;
};

} // namespace store
