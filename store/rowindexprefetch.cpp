#include "rowindexprefetch.h"

#include "rowindex.h"
#include "rowindexcache.h"
#include "sqlitedb.h"
#include "storeerror.h"

#include <QFileInfo>
#include <cstring>
#include <sqlite3.h>

namespace store {

RowIndexPrefetch::RowIndexPrefetch(QString databaseFile, QString table, QString orderColumn, QStringList heldColumns,
                                   QString cacheFolder)
    : m_databaseFile(std::move(databaseFile)), m_table(std::move(table)), m_orderColumn(std::move(orderColumn)),
      m_heldColumns(std::move(heldColumns)), m_cacheFolder(std::move(cacheFolder))
{
    if (QFileInfo(m_databaseFile).isFile())
        m_thread = std::thread([this] { run(); });
}

RowIndexPrefetch::~RowIndexPrefetch()
{
    wait();
}

void RowIndexPrefetch::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::optional<quint32> RowIndexPrefetch::changeCounterOf(SqliteDb &db, const QString &schema)
{
    // Read through SQLite's own handle of the file: opening and closing the
    // file anew would drop every lock this process holds on it (POSIX locks
    // belong to the process, and go with any descriptor of the file closed).
    sqlite3_file *file = nullptr;
    const QByteArray name = schema.toUtf8();
    if (sqlite3_file_control(db.handle(), name.constData(), SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return std::nullopt;
    unsigned char header[28] = {};
    if (file->pMethods->xRead(file, header, int(sizeof header), 0) != SQLITE_OK)
        return std::nullopt;
    // Bytes 18 and 19 are 1 for a rollback journal; in WAL mode the counter is not kept.
    if (std::memcmp(header, "SQLite format 3", 16) != 0 || header[18] != 1 || header[19] != 1)
        return std::nullopt;
    return (quint32(header[24]) << 24) | (quint32(header[25]) << 16) | (quint32(header[26]) << 8) | header[27];
}

void RowIndexPrefetch::run()
{
    try {
        SqliteDb db(m_databaseFile, false);
        db.exec(QStringLiteral("PRAGMA query_only = ON"));
        // One read transaction: the counter read in it belongs to the rows read.
        db.exec(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master"));
        const std::optional<quint32> counter = changeCounterOf(db, QStringLiteral("main"));
        if (!counter) {
            db.exec(QStringLiteral("COMMIT"));
            return;
        }
        std::unique_ptr<RowIndex> index;
        if (!m_cacheFolder.isEmpty()) {
            if (const std::optional<DatabaseFileStamp> stamp = stampOfOpenFile(db, QStringLiteral("main"), m_databaseFile))
                index = RowIndexCache(m_cacheFolder, m_databaseFile).load(db, m_table, m_orderColumn, m_heldColumns, *stamp);
            m_readFromCache = bool(index);
        }
        if (!index) {
            index = std::make_unique<RowIndex>(db, QStringLiteral("\"main\".\"%1\"").arg(m_table), m_orderColumn);
            index->hold(std::vector<QString>(m_heldColumns.begin(), m_heldColumns.end()));
            index->build();
        }
        db.exec(QStringLiteral("COMMIT"));
        m_index = std::move(index);
        m_counter = counter;
    } catch (...) {
        // Nothing is lost: the data module reads the rows itself then.
    }
}

std::unique_ptr<RowIndex> RowIndexPrefetch::take(std::optional<quint32> changeCounter)
{
    wait();
    std::unique_ptr<RowIndex> index = std::move(m_index);
    if (!index || !changeCounter || changeCounter != m_counter)
        return nullptr;
    return index;
}

} // namespace store
