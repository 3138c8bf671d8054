#include "rowindexprefetch.h"

#include "rowindex.h"
#include "sqlitedb.h"
#include "storeerror.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace store {

RowIndexPrefetch::RowIndexPrefetch(QString databaseFile, QString table, QString orderColumn, QStringList heldColumns)
    : m_databaseFile(std::move(databaseFile)), m_table(std::move(table)), m_orderColumn(std::move(orderColumn)),
      m_heldColumns(std::move(heldColumns))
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

std::optional<quint32> RowIndexPrefetch::changeCounterOf(const QString &databaseFile)
{
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(28);
    // Bytes 18 and 19 are 1 for a rollback journal; in WAL mode the counter is not kept.
    if (header.size() < 28 || !header.startsWith("SQLite format 3") || header[18] != 1 || header[19] != 1)
        return std::nullopt;
    const auto byte = [&](int i) { return quint32(quint8(header[i])); };
    return (byte(24) << 24) | (byte(25) << 16) | (byte(26) << 8) | byte(27);
}

void RowIndexPrefetch::run()
{
    try {
        SqliteDb db(m_databaseFile, false);
        db.exec(QStringLiteral("PRAGMA query_only = ON"));
        // One read transaction: the counter read in it belongs to the rows read.
        db.exec(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master"));
        const std::optional<quint32> counter = changeCounterOf(m_databaseFile);
        if (!counter) {
            db.exec(QStringLiteral("COMMIT"));
            return;
        }
        auto index = std::make_unique<RowIndex>(db, QStringLiteral("\"main\".\"%1\"").arg(m_table), m_orderColumn);
        std::vector<QString> held(m_heldColumns.begin(), m_heldColumns.end());
        index->hold(held);
        index->build();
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
