#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <thread>

namespace store {

class RowIndex;
class SqliteDb;

// Builds a table's row index on a thread of its own, through a connection
// of its own that only reads, while the program builds its window. The data
// module takes it over once it holds the file, and only if the file is still
// as it was read; otherwise it reads the rows itself.
class RowIndexPrefetch {
public:
    // cacheFolder: where an index kept from the last run may be found instead
    // of reading the rows; none when empty.
    RowIndexPrefetch(QString databaseFile, QString table, QString orderColumn, QStringList heldColumns,
                     QString cacheFolder = QString());
    ~RowIndexPrefetch();
    RowIndexPrefetch(const RowIndexPrefetch &) = delete;
    RowIndexPrefetch &operator=(const RowIndexPrefetch &) = delete;

    const QString &databaseFile() const { return m_databaseFile; }
    // Whether the index came from the cache rather than the rows; once waited for.
    bool readFromCache() const { return m_readFromCache; }
    // Waits until the thread has stopped reading the file, which it must
    // before another connection locks it.
    void wait();
    // The index read from the file, if the file's change counter still reads
    // changeCounter; null otherwise, and after the first call.
    std::unique_ptr<RowIndex> take(std::optional<quint32> changeCounter);

    // The change counter in the header of the database file a connection has
    // open under a schema name, in rollback-journal mode; nothing when it
    // cannot be read. Read inside a transaction, it belongs to what it reads.
    static std::optional<quint32> changeCounterOf(SqliteDb &db, const QString &schema);

private:
    void run();

    QString m_databaseFile;
    QString m_table;
    QString m_orderColumn;
    QStringList m_heldColumns;
    QString m_cacheFolder;
    bool m_readFromCache = false;
    std::unique_ptr<RowIndex> m_index;
    std::optional<quint32> m_counter;
    std::thread m_thread;
};

} // namespace store
