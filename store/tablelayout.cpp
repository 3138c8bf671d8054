/*
 * Turns a table's description into SQLite statements and brings a table file to that description's
 * version. ensureTable drives the work: it checks the step numbers, compares the file's user
 * version with the layout's, then creates the table or has upgrade run the missing steps, and
 * makes the index last. addColumnStep packs an ALTER TABLE into a step for upgrade to run later.
 * The user version kept in the file ties these together, so it is written in the same transaction
 * as the change it stands for.
 */
#include "tablelayout.h"

#include "sqlitedb.h"
#include "storeerror.h"

#include <QStringList>
#include <algorithm>

#include <sqlite3.h>

namespace store {

// The exact spelling is tried over the whole list first, so it wins over an earlier column that
// differs only in case: in a layout of name, Name, asking for Name gives 1, not 0.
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

// The reference points into columns, so it is good only while the layout lives and that vector is
// not changed.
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
        // SQLite takes AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, which then
        // stands for the row id; an AutoInc column that is not the key is a plain integer.
        return isPrimaryKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("INTEGER");
    case ColumnType::Boolean:
        return QStringLiteral("BOOLEAN");
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::VarChar:
        // SQLite does not enforce this length; it only records the layout's size in the schema.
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
    // A constraint over several columns has to follow the column definitions, so it goes in as the
    // last part.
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
    // The schema qualifies the index name; SQLite wants the table name bare here, as an index
    // lives in the same database as its table.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\".\"%2\" ON \"%3\" (%4)").arg(schema, indexName, name, columnList);
}

UpgradeStep addColumnStep(int version, QString purpose, QString table, Column column, QVariant filled)
{
    // The lambda owns its table, column and value, since it runs long after this function has
    // returned.
    auto apply = [table = std::move(table), column = std::move(column), filled = std::move(filled)](
                     SqliteDb &db, const QString &schema) {
        // Passing false keeps PRIMARY KEY out of the type, because ALTER TABLE cannot add a key
        // column.
        db.exec(QStringLiteral("ALTER TABLE \"%1\".\"%2\" ADD COLUMN \"%3\" %4")
                    .arg(schema, table, column.name, sqlType(column, false)));
        // The added column already reads as null in the existing rows, so a null fill needs no
        // UPDATE.
        if (filled.isNull())
            return;
        SqliteStatement fill = db.prepare(QStringLiteral("UPDATE \"%1\".\"%2\" SET \"%3\" = ?").arg(schema, table, column.name));
        fill.bind(1, filled);
        fill.run();
    };
    return UpgradeStep{version, std::move(purpose), std::move(apply)};
}

bool tableExists(SqliteDb &db, const QString &schema, const QString &table)
{
    SqliteStatement query =
        db.prepare(QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type = 'table' AND name = ?").arg(schema));
    query.bindText(1, table);
    return query.step();
}

QStringList storedColumnNames(SqliteDb &db, const QString &schema, const QString &table)
{
    SqliteStatement query = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"));
    query.bindText(1, table);
    query.bindText(2, schema);
    QStringList names;
    while (query.step())
        names << query.columnText(0);
    return names;
}

// A file whose version was never set gives 0, which ensureTable counts as version 1 if the table
// is there.
int userVersion(SqliteDb &db, const QString &schema)
{
    SqliteStatement query = db.prepare(QStringLiteral("PRAGMA \"%1\".user_version").arg(schema));
    return query.step() ? int(query.columnInt(0)) : 0;
}

namespace {

void setUserVersion(SqliteDb &db, const QString &schema, int version)
{
    // A pragma takes no parameters; the version is the program's own number.
    db.exec(QStringLiteral("PRAGMA \"%1\".user_version = %2").arg(schema).arg(version));
}

// TableLayout::version counts the steps, so a gap or a swap would give files a wrong number. The
// step at index 0 must be version 2, the one at index 1 version 3.
void requireNumberedSteps(const TableLayout &layout)
{
    for (size_t i = 0; i < layout.upgrades.size(); ++i) {
        if (layout.upgrades[i].version != int(i) + 2)
            throw StoreError(QStringLiteral("テーブル %1 の更新手順の版が順に並んでいません。").arg(layout.name));
    }
}

bool openedReadOnly(SqliteDb &db, const QString &schema)
{
    // SQLite answers -1 for a schema name it does not know, which counts here as not read-only.
    return sqlite3_db_readonly(db.handle(), schema.toUtf8().constData()) == 1;
}

// Runs the steps the file lacks, each with its new version in one transaction.
TableFileStatus upgrade(SqliteDb &db, const TableLayout &layout, const QString &schema, int fromVersion)
{
    TableFileStatus status{TableFileStatus::State::Current, fromVersion, {}};
    for (const UpgradeStep &step : layout.upgrades) {
        if (step.version <= fromVersion)
            continue;
        try {
            SqliteTransaction transaction(db);
            step.apply(db, schema);
            setUserVersion(db, schema, step.version);
            transaction.commit();
            // Set only after the commit, so when step 3 fails on a file of version 1, the status
            // reports version 2, which step 2 has already stored.
            status.fileVersion = step.version;
        } catch (const StoreError &error) {
            status.state = TableFileStatus::State::Outdated;
            status.failure = QStringLiteral("%1（版 %2）: %3").arg(step.purpose).arg(step.version).arg(error.message());
            // Later steps build on this one, so none of them is tried.
            return status;
        }
    }
    return status;
}

} // namespace

TableFileStatus ensureTable(SqliteDb &db, const TableLayout &layout, const QString &schema, TableAccess access)
{
    requireNumberedSteps(layout);
    const bool mayWrite = access == TableAccess::ReadWrite && !openedReadOnly(db, schema);
    const int found = userVersion(db, schema);
    // Tested before the table is looked for, so a newer file is left alone even if it lacks the
    // table.
    if (found > layout.version())
        return {TableFileStatus::State::Newer, found, {}};

    if (!tableExists(db, schema, layout.name)) {
        if (!mayWrite)
            throw StoreError(QStringLiteral("テーブル %1 がなく、読み取り専用のため作成できません。").arg(layout.name));
        // Table and version are stored together: a table left with version 0 would count as
        // version 1, and the steps would then add columns it already has.
        SqliteTransaction transaction(db);
        db.exec(layout.createTableSql(schema));
        setUserVersion(db, schema, layout.version());
        transaction.commit();
    } else {
        // The layout of version 1 is what every file without a version holds.
        const int fileVersion = std::max(found, 1);
        if (fileVersion < layout.version()) {
            if (!mayWrite)
                return {TableFileStatus::State::Outdated, fileVersion, {}};
            const TableFileStatus status = upgrade(db, layout, schema, fileVersion);
            if (!status.writable())
                return status;
        }
    }
    // Comes after the upgrade because the index may name a column that a step has just added; it
    // also gives an existing file an index it lacks.
    if (mayWrite && !layout.indexName.isEmpty())
        db.exec(layout.createIndexSql(schema));
    return {TableFileStatus::State::Current, layout.version(), {}};
}

} // namespace store
