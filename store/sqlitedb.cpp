/*
 * Wraps SQLite's C interface so that connections, statements and transactions are released by
 * their destructors and failed opens, prepares, steps and exec calls surface as StoreError. A
 * connection prepares statements; a statement has its parameters bound, is stepped row by row
 * while its columns are read, and is reset before new values go in. Text crosses the border as
 * UTF-8, converted on the way in and out. A transaction is plain BEGIN, COMMIT and ROLLBACK sent
 * through its connection, so it covers whatever else runs on that connection meanwhile.
 */
#include "sqlitedb.h"

#include "storeerror.h"

#include <QDate>
#include <sqlite3.h>

namespace store {

namespace {

QString errorText(sqlite3 *db)
{
    // A failed open can leave no handle at all, when SQLite had no memory for one.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("SQLite");
}

} // namespace

SqliteDb::SqliteDb(const QString &path, bool create)
{
    // NOMUTEX leaves out SQLite's own locking of the connection: two threads must not use it, or
    // its statements, at the same time. Without the create flag a missing file is an error.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message is read from it
        // before it is closed, and it is closed here because the destructor does not run for a
        // constructor that throws.
        const QString message = errorText(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError(QStringLiteral("データベースを開けませんでした: %1 (%2)").arg(path, message));
    }
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteDb::~SqliteDb()
{
    // close_v2 puts the real closing off until the last statement is finalized, so a statement
    // that outlives this object can still be finalized.
    if (m_db)
        sqlite3_close_v2(m_db);
}

void SqliteDb::exec(const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed.
        const QString text = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        throw StoreError(QStringLiteral("データベースの操作に失敗しました: %1").arg(text), sqlite3_extended_errcode(m_db));
    }
}

SqliteStatement SqliteDb::prepare(const QString &sql)
{
    return SqliteStatement(m_db, sql);
}

qint64 SqliteDb::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

QString SqliteDb::lastError() const
{
    return errorText(m_db);
}

void SqliteDb::attach(const QString &filePath, const QString &schema)
{
    // The schema name is ours, never the user's; the path goes in as a parameter.
    SqliteStatement statement = prepare(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(schema));
    statement.bindText(1, filePath);
    statement.run();
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    // Only the first statement in the text is compiled; anything after it is ignored, unlike in
    // exec(). On failure SQLite leaves m_stmt null, so nothing is left to release.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        throw StoreError(QStringLiteral("データベースの命令を準備できませんでした: %1").arg(errorText(db)));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt)
{
    // Both destructors would otherwise finalize the same statement; finalizing null does nothing.
    other.m_stmt = nullptr;
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

void SqliteStatement::bind(int index, const QVariant &value)
{
    // Under Qt 6 a variant holding a null QString is not itself null, so it goes in as empty text
    // rather than NULL.
    if (value.isNull() || !value.isValid()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        bindInt(index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        bindInt(index, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(m_stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray blob = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed since blob is gone before the
        // statement runs.
        sqlite3_bind_blob64(m_stmt, index, blob.constData(), sqlite3_uint64(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        const int year = date.year();
        // The digits below have room for exactly four places of year. An invalid date has year 0
        // and ends up as empty text.
        if (!date.isValid() || year < 1 || year > 9999) {
            bindText(index, date.toString(Qt::ISODate));
            break;
        }
        // The same text as Qt::ISODate, written directly: an import binds one
        // date a row, and Qt formats it through asprintf.
        const char text[10] = {char('0' + year / 1000),       char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                               char('0' + year % 10),         '-',
                               char('0' + date.month() / 10), char('0' + date.month() % 10), '-',
                               char('0' + date.day() / 10),   char('0' + date.day() % 10)};
        // The array has no terminating zero, so its length of 10 is passed. For 5 January 2027 the
        // year gives 2, 20 % 10 = 0, 202 % 10 = 2 and 7, and the whole reads 2027-01-05.
        sqlite3_bind_text(m_stmt, index, text, int(sizeof text), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString:
        // Read in place: a copy would touch the text's shared count, which
        // another thread may have written last.
        bindText(index, *static_cast<const QString *>(value.constData()));
        break;
    default:
        bindText(index, value.toString());
        break;
    }
}

void SqliteStatement::bindText(int index, const QString &value)
{
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text64(m_stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

void SqliteStatement::bindUtf8(int index, QByteArrayView utf8)
{
    // An empty view may have no data; SQLite takes a null pointer for NULL.
    sqlite3_bind_text64(m_stmt, index, utf8.data() ? utf8.data() : "", sqlite3_uint64(utf8.size()), SQLITE_STATIC,
                        SQLITE_UTF8);
}

void SqliteStatement::bindInt(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Message and code are saved first, since the reset is an SQLite call of its own and may
    // change them. After the reset the statement can be stepped again, with its bindings still in
    // place.
    const QString message = errorText(m_db);
    const int code = sqlite3_extended_errcode(m_db);
    sqlite3_reset(m_stmt);
    throw StoreError(QStringLiteral("データベースの操作に失敗しました: %1").arg(message), code);
}

void SqliteStatement::run()
{
    // Any rows are stepped over and dropped. When step() throws, the reset() below is not reached
    // and the bound values stay.
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset() alone keeps the old values. Clearing them turns every parameter to NULL, so
    // each one has to be bound again before the next run.
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqliteStatement::columnInt(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

int SqliteStatement::columnType(int column) const
{
    return sqlite3_column_type(m_stmt, column);
}

QByteArrayView SqliteStatement::columnBytes(int column) const
{
    // Asking for the text first keeps a number from being read as a blob.
    const auto *data = sqlite3_column_type(m_stmt, column) == SQLITE_BLOB ? sqlite3_column_blob(m_stmt, column)
                                                                         : sqlite3_column_text(m_stmt, column);
    // The length is asked for after the pointer, because fetching the text may convert the value
    // and change its size. A NULL gives an empty view.
    return QByteArrayView(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, column));
}

QString SqliteStatement::columnText(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView SqliteStatement::columnUtf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    const void *data = sqlite3_column_blob(m_stmt, column);
    return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, column));
}

QVariant SqliteStatement::columnValue(int column) const
{
    // The type is read before any value is fetched, as a conversion would make it unreliable. What
    // comes back follows SQLite's storage, not the type once bound: a bool true returns as the
    // integer 1, a QDate as text.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(columnInt(column));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB:
        return QVariant(columnBlob(column));
    default:
        return QVariant(columnText(column));
    }
}

SqliteTransaction::SqliteTransaction(SqliteDb &db) : m_db(db)
{
    // If BEGIN throws, as it does inside a transaction already open, the destructor never runs, so
    // the outer transaction is not rolled back from here.
    m_db.exec(QStringLiteral("BEGIN"));
}

SqliteTransaction::~SqliteTransaction()
{
    if (!m_done) {
        // The destructor may be running because of another exception, and a second one escaping
        // would end the program. ROLLBACK can fail simply because SQLite has already rolled back
        // by itself after an error.
        try {
            m_db.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
}

void SqliteTransaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    // Set only once COMMIT has succeeded: a COMMIT refused because the file is busy leaves the
    // transaction open, and the destructor then rolls it back.
    m_done = true;
}

} // namespace store
