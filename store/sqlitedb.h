#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class SqliteStatement;

// One SQLite connection, closed when the object goes.
class SqliteDb {
public:
    // Opens (and creates when allowed) the file; ":memory:" gives a private
    // in-memory database. Throws StoreError on failure.
    explicit SqliteDb(const QString &path, bool create = true);
    ~SqliteDb();
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    sqlite3 *handle() const { return m_db; }

    // Runs one or more statements separated by semicolons, without parameters.
    void exec(const QString &sql);
    SqliteStatement prepare(const QString &sql);
    qint64 lastInsertRowId() const;
    QString lastError() const;

    // Attaches a database file under a schema name; the file is created when missing
    // only if its directory exists.
    void attach(const QString &filePath, const QString &schema);

private:
    sqlite3 *m_db = nullptr;
};

// A prepared statement. Values bind and read as QVariant: null, integer, double,
// text (UTF-8 on disk) and blob; a QDate binds as ISO text, a bool as 0/1.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bind(int index, const QVariant &value); // 1-based
    void bindText(int index, const QString &value);
    // UTF-8 text that is not copied: the bytes must stay as they are until
    // the statement has run (a writer of many rows converts them elsewhere).
    void bindUtf8(int index, QByteArrayView utf8);
    void bindInt(int index, qint64 value);
    void bindNull(int index);

    // Advances; true while a row is available. Throws StoreError on failure.
    bool step();
    // Runs a statement that yields no rows.
    void run();
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    qint64 columnInt(int column) const;
    QString columnText(int column) const;
    // The text's UTF-8 bytes as SQLite holds them, valid until the next step.
    QByteArrayView columnUtf8(int column) const;
    QByteArray columnBlob(int column) const;
    QVariant columnValue(int column) const;
    // Without copying, for scans: the value's SQLite type (SQLITE_INTEGER, ...)
    // and its bytes as stored (a text in UTF-8), valid until the next step.
    int columnType(int column) const;
    QByteArrayView columnBytes(int column) const;

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// BEGIN on construction; rolls back unless commit() was called.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDb &db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;
    void commit();

private:
    SqliteDb &m_db;
    bool m_done = false;
};

} // namespace store
