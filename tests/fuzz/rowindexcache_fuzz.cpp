// The kept order file: any bytes as the index part of its payload, and as a
// whole kept file. Whatever is taken must answer without fault.
#include "store/addresslayouts.h"
#include "store/boundedbytes.h"
#include "store/rowindex.h"
#include "store/rowindexcache.h"
#include "store/sqlitedb.h"
#include "store/storeerror.h"
#include "store/tablelayout.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

store::SqliteDb &book()
{
    static const std::unique_ptr<store::SqliteDb> db = [] {
        auto db = std::make_unique<store::SqliteDb>(QStringLiteral(":memory:"));
        store::ensureTable(*db, store::jushoLayout(), QStringLiteral("main"));
        db->exec(QStringLiteral("INSERT INTO Jusho (rowid, Simei, Hurigana, IsDispData, Sohusaki) "
                                "VALUES (1, 'a', 'ア', 1, '自宅'), (2, 'b', NULL, 0, x'8ea9'), (3, 'c', 'カ', 1.0, NULL)"));
        return db;
    }();
    return *db;
}

void exercise(store::RowIndex &index)
{
    std::vector<qint64> rows;
    index.select({}, {}, rows);
    if (rows.size() != size_t(index.size()))
        __builtin_trap();
    for (const QString &column : index.heldColumns()) {
        for (const QVariant &value : {QVariant(true), QVariant(qlonglong(2)), QVariant(QStringLiteral("自宅"))}) {
            index.select({column}, {value}, rows);
            if (rows.size() > size_t(index.size()))
                __builtin_trap();
        }
    }
    // Changes as the data module makes them; a held name that is no column
    // of the table makes the query fail, which the module reports.
    try {
        index.refresh(1);
        index.refresh(4);
        index.remove(2);
        index.select({}, {}, rows);
    } catch (const store::StoreError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    store::RowIndex index(book(), QStringLiteral("\"main\".\"Jusho\""), QStringLiteral("Hurigana"));
    store::ByteReader in(bytes);
    if (index.readFrom(in))
        exercise(index);
    // The same bytes as the index in a kept file that is sound otherwise: the
    // collation's version, the table and a stamp of zeros before it.
    store::ByteWriter before;
    before.bytes(index.version());
    before.text(QStringLiteral("Jusho"));
    const QByteArray payload = before.data() + QByteArray(8 + 8 + 8 + 8 + 4, '\0') + bytes;
    const QStringList held{QStringLiteral("IsDispData")};
    for (const QByteArray &kept : {bytes, store::sealKeptPayload(payload)}) {
        if (auto read = store::RowIndexCache::read(kept, book(), QStringLiteral("Jusho"), QStringLiteral("Hurigana"), held,
                                                   store::DatabaseFileStamp{}))
            exercise(*read);
    }
    return 0;
}
