#include "tablelayout.h"

#include "sqlitedb.h"
#include "storeerror.h"

#include <QStringList>

namespace store {

int TableLayout::columnIndex(QStringView columnName) const
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == columnName)
            return int(i);
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(columnName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const Column &TableLayout::column(QStringView columnName) const
{
    const int i = columnIndex(columnName);
    if (i < 0)
        throw StoreError(QStringLiteral("テーブル %1 に列 %2 はありません。").arg(name, columnName.toString()));
    return columns[size_t(i)];
}

namespace {

QString sqlType(const Column &column, bool isPrimaryKey)
{
    switch (column.type) {
    case ColumnType::AutoInc:
        return isPrimaryKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("INTEGER");
    case ColumnType::Boolean:
        return QStringLiteral("BOOLEAN");
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::VarChar:
        return QStringLiteral("VARCHAR(%1)").arg(column.size);
    case ColumnType::Date:
        return QStringLiteral("DATE");
    case ColumnType::Memo:
        return QStringLiteral("TEXT");
    case ColumnType::Graphic:
        return QStringLiteral("BLOB");
    }
    return QString();
}

} // namespace

QString TableLayout::createTableSql(const QString &schema) const
{
    QStringList parts;
    for (const Column &c : columns) {
        QString part = QStringLiteral("\"%1\" %2").arg(c.name, sqlType(c, c.name == primaryKey));
        if (c.notNull)
            part += QStringLiteral(" NOT NULL");
        parts << part;
    }
    if (!keyColumns.empty()) {
        QStringList quoted;
        for (const QString &key : keyColumns)
            quoted << QStringLiteral("\"%1\"").arg(key);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(quoted.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\".\"%2\" (%3)").arg(schema, name, parts.join(QStringLiteral(", ")));
}

QString TableLayout::createIndexSql(const QString &schema) const
{
    QString columnList = QStringLiteral("\"%1\"").arg(indexColumn);
    for (const QString &covered : indexCovers)
        columnList += QStringLiteral(", \"%1\"").arg(covered);
    return QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\".\"%2\" ON \"%3\" (%4)").arg(schema, indexName, name, columnList);
}

bool tableExists(SqliteDb &db, const QString &schema, const QString &table)
{
    SqliteStatement query =
        db.prepare(QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type = 'table' AND name = ?").arg(schema));
    query.bindText(1, table);
    return query.step();
}

void ensureTable(SqliteDb &db, const TableLayout &layout, const QString &schema)
{
    if (!tableExists(db, schema, layout.name)) {
        SqliteTransaction transaction(db);
        db.exec(layout.createTableSql(schema));
        db.exec(QStringLiteral("PRAGMA \"%1\".user_version = 1").arg(schema));
        transaction.commit();
    }
    if (!layout.indexName.isEmpty())
        db.exec(layout.createIndexSql(schema));
}

} // namespace store
