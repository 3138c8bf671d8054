#pragma once

#include "store/sqlitedb.h"

#include <QStringView>

#include <array>
#include <vector>

namespace yorimichi {

// Fills a new postal-code table file from the fields of KEN_ALL.CSV lines:
// the table and its index are created, then every row goes in through one
// prepared statement inside one transaction, which commit() ends. Without
// commit() nothing of the rows is kept. Failures throw StoreError.
class ZipAddrsWriter {
public:
    static constexpr int kFieldsNeeded = 9;

    explicit ZipAddrsWriter(const QString &databasePath);

    // Stores fields 3 to 9 of a line (fields.size() >= kFieldsNeeded), each cut
    // to the byte size of its column.
    void append(const std::vector<QStringView> &fields);
    void commit();

private:
    store::SqliteDb m_db;
    store::SqliteStatement m_insert;
    store::SqliteTransaction m_transaction;
    std::array<int, 7> m_sizes{};
};

} // namespace yorimichi
