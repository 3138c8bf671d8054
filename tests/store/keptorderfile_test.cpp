// The kept order file comes from the disk: whatever it holds, reading it ends
// in the index it was written from or in "read the rows", never in a crash or
// an allocation the file's size does not account for.
#include "store/addresslayouts.h"
#include "store/boundedbytes.h"
#include "store/rowindex.h"
#include "store/rowindexcache.h"
#include "store/sqlitedb.h"
#include "store/tablelayout.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace store;

namespace {

const QString kTable = QStringLiteral("Jusho");
const QString kOrderColumn = QStringLiteral("Hurigana");
const QStringList kHeld{QStringLiteral("IsDispData"), QStringLiteral("IsInsatu"), QStringLiteral("Sohusaki")};
const DatabaseFileStamp kStamp{1, 2, 3, 4, 5};

class KeptOrderFile : public ::testing::Test {
protected:
    KeptOrderFile() : db(QStringLiteral(":memory:")), cache(folder.path(), QStringLiteral("Jusho.db"))
    {
        ensureTable(db, jushoLayout(), QStringLiteral("main"));
        SqliteStatement insert = db.prepare(QStringLiteral(
            "INSERT INTO Jusho (Simei, Hurigana, IsDispData, IsInsatu, Sohusaki) VALUES ('名前', ?, ?, ?, ?)"));
        // Every kind of value SQLite may hand a held column, as other tools leave them.
        const QVariant readings[] = {QStringLiteral("サトウ"), QVariant(), QStringLiteral(""), QByteArray("\xb1\xb2"),
                                     QStringLiteral("アイ"), QStringLiteral("サトウ")};
        const QVariant marks[] = {true, QVariant(), 1.0, QStringLiteral("True"), qint64(2), false};
        const QVariant destinations[] = {QStringLiteral("自宅"), QByteArray("\x8e\xa9"), QVariant(),
                                         QStringLiteral("勤務先"), QStringLiteral(""), QStringLiteral("自宅")};
        for (size_t i = 0; i < std::size(readings); ++i) {
            insert.bind(1, readings[i]);
            insert.bind(2, marks[i]);
            insert.bind(3, marks[(i + 1) % std::size(marks)]);
            insert.bind(4, destinations[i]);
            insert.run();
        }
    }

    std::unique_ptr<RowIndex> built()
    {
        auto index = std::make_unique<RowIndex>(db, QStringLiteral("\"main\".\"Jusho\""), kOrderColumn);
        index->hold(std::vector<QString>(kHeld.begin(), kHeld.end()));
        index->build();
        return index;
    }

    QByteArray keep(const RowIndex &index)
    {
        cache.save(index, kTable, kStamp);
        QFile file(cache.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<RowIndex> read(const QByteArray &kept)
    {
        return RowIndexCache::read(kept, db, kTable, kOrderColumn, kHeld, kStamp);
    }

    // What a filter on one column selects, in order.
    static std::vector<qint64> selected(const RowIndex &index, const QString &column, const QVariant &value)
    {
        std::vector<qint64> rows;
        if (column.isEmpty())
            index.select({}, {}, rows);
        else
            index.select({column}, {value}, rows);
        return rows;
    }

    // The payload of a kept index up to its rows: what comes before them,
    // then rows as given.
    QByteArray payloadWithRows(const QByteArray &rows)
    {
        ByteWriter out;
        out.bytes(built()->version());
        out.text(kTable);
        out.number(kStamp.device);
        out.number(kStamp.inode);
        out.number(kStamp.size);
        out.number(kStamp.modifiedNs);
        out.number(kStamp.changeCounter);
        out.text(kOrderColumn);
        return out.data() + rows;
    }

    // The payload of a kept index of no rows whose one held column holds
    // values as given.
    QByteArray payloadHolding(quint64 valueCount, const QByteArray &values)
    {
        ByteWriter out;
        for (int array = 0; array < 3; ++array)
            out.number(quint64(0));
        out.number(quint32(1));
        out.text(kHeld[0]);
        out.number(valueCount);
        return payloadWithRows(out.data() + values + QByteArray(8, '\0'));
    }

    QTemporaryDir folder;
    SqliteDb db;
    RowIndexCache cache;
};

struct Filter {
    QString column;
    QVariant value;
};

TEST_F(KeptOrderFile, IsReadAsTheIndexItWasWrittenFrom)
{
    const auto index = built();
    const QByteArray kept = keep(*index);
    const auto again = read(kept);
    ASSERT_NE(again, nullptr);
    const Filter filters[] = {{QString(), {}},
                              {kHeld[0], true},
                              {kHeld[0], false},
                              {kHeld[0], 2},
                              {kHeld[0], 1.0},
                              {kHeld[1], true},
                              {kHeld[1], QStringLiteral("True")},
                              {kHeld[2], QStringLiteral("自宅")},
                              {kHeld[2], QStringLiteral("勤務先")},
                              {kHeld[2], QStringLiteral("")}};
    for (const Filter &filter : filters) {
        EXPECT_EQ(selected(*again, filter.column, filter.value), selected(*index, filter.column, filter.value))
            << filter.column.toStdString() << " = " << filter.value.toString().toStdString();
    }
    // Nothing is lost on the way: kept again, it is the same file.
    EXPECT_EQ(keep(*again), kept);
}

// Files made to harm the reader, each with a frame and checksum that hold, so
// that the payload is read.
TEST_F(KeptOrderFile, CraftedPayloadsAreRefused)
{
    // A list value nested far deeper than any stack holds, as Qt's general
    // values are written.
    QByteArray nested;
    {
        QDataStream out(&nested, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        for (int level = 0; level < 50'000; ++level)
            out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
        out << quint32(QMetaType::Int) << qint8(0) << qint32(7);
    }
    // A list that claims four billion texts and holds none.
    QByteArray claimed;
    {
        QDataStream out(&claimed, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(QMetaType::QStringList) << qint8(0) << quint32(4'000'000'000u);
    }
    auto tagged = [](quint8 tag, quint64 count) {
        ByteWriter out;
        out.number(tag);
        out.number(count);
        return out.data();
    };
    auto claimedArray = [](quint64 count) {
        ByteWriter out;
        out.number(count);
        return out.data() + QByteArray(64, '\x01');
    };
    // The columns asked for, and one more of that name, each holding NULL.
    auto heldAlso = [](const QString &name) {
        ByteWriter out;
        for (int array = 0; array < 3; ++array)
            out.number(quint64(0));
        out.number(quint32(kHeld.size() + 1));
        for (const QString &column : kHeld + QStringList{name}) {
            out.text(column);
            out.number(quint64(1));
            out.number(quint8(0));
            out.number(quint64(0));
        }
        return out.data();
    };
    const struct {
        const char *what;
        QByteArray payload;
    } crafted[] = {
        {"nested list", payloadHolding(1, nested)},
        {"claimed list", payloadHolding(1, claimed)},
        {"825 million values", payloadHolding(825'000'000, QByteArray(64, '\0'))},
        {"a kind no column holds", payloadHolding(1, tagged(9, 1))},
        {"a text longer than the file", payloadHolding(1, tagged(3, quint64(1) << 62))},
        {"a blob longer than the file", payloadHolding(1, tagged(4, 4'000'000'000u))},
        {"rows the file cannot hold", payloadWithRows(claimedArray(quint64(1) << 60))},
        {"rows whose size overflows", payloadWithRows(claimedArray(~quint64(0) / 16 + 2))},
        {"a column name that is SQL", payloadWithRows(heldAlso(QStringLiteral("Renban\", 1, \"x")))},
        {"a column twice", payloadWithRows(heldAlso(kHeld[0]))},
    };
    // Sound as made, so that only what each changes is refused.
    ASSERT_NE(read(sealKeptPayload(payloadWithRows(heldAlso(QStringLiteral("Renban"))))), nullptr);
    for (const auto &file : crafted) {
        std::unique_ptr<RowIndex> index;
        EXPECT_NO_THROW(index = read(sealKeptPayload(file.payload))) << file.what;
        EXPECT_EQ(index, nullptr) << file.what;
    }
}

// Damage that a checksum would catch, made to pass it: every cut, and every
// byte changed in three ways. Each is refused, or read as an index that
// answers without fault.
TEST_F(KeptOrderFile, EveryCutOrChangedPayloadIsRefusedOrReadWhole)
{
    const std::optional<QByteArray> payload = keptPayloadOf(keep(*built()));
    ASSERT_TRUE(payload.has_value());
    for (qsizetype size = 0; size < payload->size(); ++size)
        EXPECT_EQ(read(sealKeptPayload(payload->left(size))), nullptr) << "cut to " << size;
    int readWhole = 0;
    for (qsizetype at = 0; at < payload->size(); ++at) {
        for (const char change : {'\x01', '\x80', '\xff'}) {
            QByteArray changed = *payload;
            changed[at] = char(changed[at] ^ change);
            std::unique_ptr<RowIndex> index;
            ASSERT_NO_THROW(index = read(sealKeptPayload(changed))) << "byte " << at;
            if (!index)
                continue;
            ++readWhole;
            EXPECT_LE(selected(*index, QString(), {}).size(), size_t(index->size()));
            for (const QString &column : kHeld)
                EXPECT_LE(selected(*index, column, true).size(), size_t(index->size()));
        }
    }
    // Most changes land in keys, row ids and values, which only the checksum guards.
    EXPECT_GT(readWhole, 0);
}

} // namespace
