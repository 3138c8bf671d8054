// The address table keeps its order and selection in memory; these tests hold
// it to the SQL query it replaces (the reading in the JAPANESE collation, ties
// by row id, the filter as SQL compares it) on a book of awkward readings and
// selection values, also after rows are stored, changed and deleted.
#include "store/addresslayouts.h"
#include "store/dtmjushoroku.h"
#include "store/filterexpression.h"
#include "store/rowindex.h"
#include "store/rowindexcache.h"
#include "store/rowindexprefetch.h"
#include "tests/support/scriptedprompter.h"
#include "store/sqlitedb.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <optional>

using namespace store;

namespace {

// Readings that the Japanese order treats in its own ways: small kana, the
// long-vowel mark, voiced and semi-voiced marks (also as combining marks),
// iteration marks, hiragana beside katakana, half-width katakana, Latin
// letters in both cases and widths, digits, blanks of both widths, symbols.
const char16_t *const kAwkwardReadings[] = {
    u"サトウ", u"サトウ", u"さとう", u"ｻﾄｳ", u"サトー", u"サトオ", u"サドウ", u"ザトウ", u"サトウ タロウ",
    u"サトウ　タロウ", u"サトウタロウ", u"カー", u"カア", u"カーネル", u"カァ", u"ガー", u"ハ", u"バ", u"パ",
    u"ハ\u3099", u"ハ\u309A", u"ツ", u"ッ", u"ヅ", u"ヤ", u"ャ", u"ユ", u"ュ", u"ヨ", u"ョ", u"ヴ", u"ウ\u3099",
    u"ヵ", u"ヶ", u"カ", u"ケ", u"ヽ", u"ヾ", u"ゝ", u"ゞ", u"イスヾ", u"イスズ", u"ー", u"ーア", u"・", u"アー・ル",
    u"abc", u"ABC", u"ａｂｃ", u"Abc", u"123", u"１２３", u"12", u"ア", u"ｱ", u"あ", u"ァ", u"ぁ", u" ア", u"　ア",
    u"アイウエオカキクケコサシスセソタチツテトナニヌ", u"ヱ", u"ヰ", u"ヲ", u"ン", u"ㇰ", u"〆", u"々", u"仝",
    u"\U00020BB7", u"ﾞ", u"ﾟ", u"゛", u"゜", u"\u200B", u"\u200Bア",
};

const char16_t kAlphabet[] = u"アァイィウゥエェオォカガキギクグケゲコゴサザタダチヂツッヅテデトドハバパヒビピフブプ"
                             u"ヘベペホボポヤャユュヨョワヮヰヱヲンヴヵヶーヽヾあぁかがゝゞｱｶﾞﾊﾟ・ 　";

QString randomReading(QRandomGenerator &random)
{
    QString reading;
    const int length = int(random.bounded(1, 7));
    for (int i = 0; i < length; ++i)
        reading += QChar(kAlphabet[random.bounded(quint32(std::size(kAlphabet) - 1))]);
    return reading;
}

// Values a selection column may hold: the marks as the program writes them,
// NULL, and what other tools leave behind.
QVariant awkwardMark(QRandomGenerator &random)
{
    switch (random.bounded(8)) {
    case 0:
        return QVariant();
    case 1:
        return QStringLiteral("True");
    case 2:
        return 1.0;
    case 3:
        return 2;
    default:
        return random.bounded(2) == 0;
    }
}

QVariant awkwardDestination(QRandomGenerator &random)
{
    const QVariant values[] = {QStringLiteral("自宅"), QStringLiteral("自宅"), QStringLiteral("勤務先"), QVariant(),
                               QStringLiteral(""), QStringLiteral("自宅 "), QStringLiteral("実家"), QByteArray("\x8e\xa9")};
    return values[random.bounded(quint32(std::size(values)))];
}

const char *const kFilters[] = {
    "",
    "[IsDispData] = True",
    "([IsDispData] = True)",
    "([IsInsatu] = True)",
    "([IsDispData] = True) and ([IsInsatu] = True)",
    "([Sohusaki] = '自宅')",
    "([Sohusaki] = '勤務先')",
    "([IsDispData] = True) and ([Sohusaki] = '自宅')",
    "([IsDispData] = True) and ([IsInsatu] = True) and ([Sohusaki] = '勤務先')",
    "([IsInsatu] = False)",
    "([Sohusaki] = '')",
    "([Renban] = 3)",
};

class JapaneseOrder : public ::testing::Test {
protected:
    explicit JapaneseOrder(bool open = true)
    {
        QDir().mkpath(profile.dataDir());
        writeBook();
        if (open)
            dm.emplace(prompter, QString());
    }

    // Stored straight through SQL, so readings can also be empty texts or
    // blobs, and marks texts or reals, as no view of the program writes them.
    QString bookFile() const { return profile.dataDir() + QStringLiteral("/Jusho.db"); }

    void writeBook()
    {
        SqliteDb db(bookFile());
        ensureTable(db, jushoLayout(), QStringLiteral("main"));
        SqliteTransaction transaction(db);
        SqliteStatement insert = db.prepare(QStringLiteral(
            "INSERT INTO Jusho (Simei, Hurigana, IsDispData, IsInsatu, Sohusaki, Renban) VALUES (?, ?, ?, ?, ?, ?)"));
        QRandomGenerator random(1041);
        auto add = [&](const QVariant &reading) {
            insert.bind(1, QStringLiteral("名前"));
            insert.bind(2, reading);
            insert.bind(3, awkwardMark(random));
            insert.bind(4, awkwardMark(random));
            insert.bind(5, awkwardDestination(random));
            insert.bind(6, qint64(random.bounded(5)));
            insert.run();
        };
        for (int round = 0; round < 3; ++round) {
            for (const char16_t *reading : kAwkwardReadings)
                add(QString::fromUtf16(reading));
            add(QVariant());
            add(QStringLiteral(""));
            add(QByteArray("\xb1\xb2"));
        }
        for (int i = 0; i < 1500; ++i)
            add(randomReading(random));
        transaction.commit();
    }

    Dataset &addresses() { return dm->DBTableJushoroku(); }

    // What the SQL query gives for the table's filter.
    std::vector<qint64> sqlOrder()
    {
        const FilterExpression filter = FilterExpression::parse(addresses().filterText(), jushoLayout());
        QString sql = QStringLiteral("SELECT rowid FROM \"Jusho\".\"Jusho\"");
        if (addresses().isFiltered() && !filter.isEmpty())
            sql += QStringLiteral(" WHERE ") + filter.sql();
        sql += QStringLiteral(" ORDER BY \"Hurigana\" COLLATE JAPANESE, rowid");
        SqliteStatement query = dm->database().prepare(sql);
        int parameter = 1;
        if (addresses().isFiltered()) {
            for (const QVariant &value : filter.parameters())
                query.bind(parameter++, value);
        }
        std::vector<qint64> ids;
        while (query.step())
            ids.push_back(query.columnInt(0));
        return ids;
    }

    std::vector<qint64> cursorOrder()
    {
        std::vector<qint64> ids;
        for (int i = 0; i < addresses().recordCount(); ++i)
            ids.push_back(addresses().rowIdAt(i));
        return ids;
    }

    void expectSameOrderUnderEveryFilter()
    {
        for (const char *filter : kFilters) {
            ASSERT_TRUE(addresses().setFilter(QString::fromUtf8(filter), true));
            const std::vector<qint64> expected = sqlOrder();
            ASSERT_EQ(cursorOrder(), expected) << "filter: " << filter;
        }
        ASSERT_TRUE(addresses().setFilter(QStringLiteral("[IsInsatu] = True"), false));
        ASSERT_EQ(cursorOrder(), sqlOrder()) << "filtering off";
    }

    TestProfile profile;
    ScriptedPrompter prompter;
    std::optional<TDtmJushoroku> dm;
};

TEST_F(JapaneseOrder, EqualsTheSqlOrderUnderEveryFilter)
{
    ASSERT_GT(addresses().recordCount(), 500);
    expectSameOrderUnderEveryFilter();
}

TEST_F(JapaneseOrder, StaysEqualAsRowsAreStoredChangedAndDeleted)
{
    QRandomGenerator random(7);
    ASSERT_TRUE(addresses().setFilter(QString(), true));
    for (int i = 0; i < 40; ++i) {
        switch (random.bounded(4)) {
        case 0: // a new row
            ASSERT_TRUE(addresses().append());
            addresses().setText(u"Simei", QStringLiteral("新しい人"));
            addresses().setText(u"Hurigana", randomReading(random));
            if (random.bounded(2))
                addresses().setText(u"Sohusaki", QStringLiteral("勤務先"));
            ASSERT_TRUE(addresses().post());
            break;
        case 1: // another reading
            ASSERT_TRUE(addresses().moveTo(int(random.bounded(quint32(addresses().recordCount())))));
            ASSERT_TRUE(addresses().edit());
            addresses().setText(u"Hurigana", random.bounded(5) ? randomReading(random) : QString());
            ASSERT_TRUE(addresses().post());
            break;
        case 2: // other marks, which no filter tests right now
            ASSERT_TRUE(addresses().moveTo(int(random.bounded(quint32(addresses().recordCount())))));
            ASSERT_TRUE(addresses().edit());
            addresses().setBoolean(u"IsInsatu", random.bounded(2));
            addresses().setText(u"Sohusaki", random.bounded(2) ? QStringLiteral("自宅") : QStringLiteral("勤務先"));
            addresses().setInteger(u"Renban", random.bounded(5));
            ASSERT_TRUE(addresses().post());
            break;
        default:
            ASSERT_TRUE(addresses().moveTo(int(random.bounded(quint32(addresses().recordCount())))));
            ASSERT_TRUE(addresses().remove());
            break;
        }
        ASSERT_EQ(cursorOrder(), sqlOrder()) << "after step " << i;
    }
    expectSameOrderUnderEveryFilter();
}

TEST_F(JapaneseOrder, ARowStoredUnderAFilterLandsInPlaceAndStaysCurrent)
{
    ASSERT_TRUE(addresses().setFilter(QStringLiteral("([IsDispData] = True) and ([Sohusaki] = '自宅')"), true));
    ASSERT_TRUE(addresses().append());
    addresses().setText(u"Simei", QStringLiteral("佐藤 二郎"));
    addresses().setText(u"Hurigana", QStringLiteral("サトウ ジロウ"));
    ASSERT_TRUE(addresses().post());
    EXPECT_EQ(cursorOrder(), sqlOrder());
    EXPECT_EQ(addresses().text(u"Simei"), QStringLiteral("佐藤 二郎"));
    EXPECT_EQ(addresses().rowIdAt(addresses().currentIndex()), *addresses().currentRowId());

    // Moving it out of the selection takes it out of the rows.
    const qint64 rowId = *addresses().currentRowId();
    ASSERT_TRUE(addresses().edit());
    addresses().setText(u"Sohusaki", QStringLiteral("勤務先"));
    ASSERT_TRUE(addresses().post());
    const std::vector<qint64> shown = cursorOrder();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), rowId), shown.end());
    EXPECT_EQ(shown, sqlOrder());
}

// The program reads the order on a second thread while its window is built;
// the data module takes that over only when the file is still as it was read.
class PrefetchedOrder : public JapaneseOrder {
protected:
    PrefetchedOrder() : JapaneseOrder(false) {}
};

TEST_F(PrefetchedOrder, IsTakenOverWhenTheFileIsUnchanged)
{
    const auto prefetch = TDtmJushoroku::prefetchAddressOrder(QString());
    ASSERT_EQ(prefetch->databaseFile(), bookFile());
    dm.emplace(prompter, QString(), nullptr, prefetch.get());
    EXPECT_EQ(addresses().recordCount(), int(sqlOrder().size()));
    expectSameOrderUnderEveryFilter();
    // The index it took over follows changes like its own.
    ASSERT_TRUE(addresses().append());
    addresses().setText(u"Simei", QStringLiteral("新しい人"));
    addresses().setText(u"Hurigana", QStringLiteral("アアア"));
    ASSERT_TRUE(addresses().post());
    ASSERT_TRUE(addresses().first());
    ASSERT_TRUE(addresses().remove());
    expectSameOrderUnderEveryFilter();
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(PrefetchedOrder, IsDroppedWhenTheFileChangedSinceItWasRead)
{
    const auto prefetch = TDtmJushoroku::prefetchAddressOrder(QString());
    prefetch->wait();
    {
        SqliteDb db(bookFile());
        db.exec(QStringLiteral("INSERT INTO Jusho (Simei, Hurigana, IsDispData) VALUES ('後から', 'アアア', 1);"
                               "UPDATE Jusho SET Hurigana = 'ン' WHERE rowid = 1"));
    }
    dm.emplace(prompter, QString(), nullptr, prefetch.get());
    expectSameOrderUnderEveryFilter();
}

TEST_F(PrefetchedOrder, ChangeCounterIsReadUnderEitherNameAndMovesWithEachWrite)
{
    SqliteDb attached(QStringLiteral(":memory:"));
    attached.attach(bookFile(), QStringLiteral("Jusho"));
    SqliteDb direct(bookFile());
    const std::optional<quint32> before = RowIndexPrefetch::changeCounterOf(attached, QStringLiteral("Jusho"));
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(RowIndexPrefetch::changeCounterOf(direct, QStringLiteral("main")), before);
    direct.exec(QStringLiteral("UPDATE Jusho SET Renban = 9 WHERE rowid = 1"));
    EXPECT_EQ(RowIndexPrefetch::changeCounterOf(attached, QStringLiteral("Jusho")), *before + 1);
    EXPECT_EQ(RowIndexPrefetch::changeCounterOf(attached, QStringLiteral("Gazou")), std::nullopt);
}

// The order read at the end of a run is kept, and read instead of the rows at
// the next start while the file is as it was left.
class KeptOrder : public PrefetchedOrder {
protected:
    // A run that stores, changes and deletes rows, then ends.
    void runAndEnd()
    {
        dm.emplace(prompter, QString());
        ASSERT_TRUE(addresses().append());
        addresses().setText(u"Simei", QStringLiteral("新しい人"));
        addresses().setText(u"Hurigana", QStringLiteral("サトウ"));
        ASSERT_TRUE(addresses().post());
        ASSERT_TRUE(addresses().first());
        ASSERT_TRUE(addresses().edit());
        addresses().setText(u"Hurigana", QStringLiteral("ンン"));
        ASSERT_TRUE(addresses().post());
        ASSERT_TRUE(addresses().last());
        ASSERT_TRUE(addresses().remove());
        dm.reset();
    }

    // The next start, as the program makes it; whether it read the kept order.
    bool start()
    {
        const auto prefetch = TDtmJushoroku::prefetchAddressOrder(QString());
        prefetch->wait();
        dm.emplace(prompter, QString(), nullptr, prefetch.get());
        return prefetch->readFromCache();
    }

    QString keptFile() const
    {
        return RowIndexCache(RowIndexCache::defaultFolder(), bookFile()).path();
    }
};

TEST_F(KeptOrder, IsReadAtTheNextStartAndFollowsChangesLikeARead)
{
    runAndEnd();
    ASSERT_TRUE(QFileInfo::exists(keptFile()));
    EXPECT_EQ(QFileInfo(keptFile()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    ASSERT_TRUE(start());
    expectSameOrderUnderEveryFilter();
    ASSERT_TRUE(addresses().append());
    addresses().setText(u"Simei", QStringLiteral("もう一人"));
    addresses().setText(u"Hurigana", QStringLiteral("アアア"));
    ASSERT_TRUE(addresses().post());
    expectSameOrderUnderEveryFilter();
    // Kept again at this end, with the change.
    dm.reset();
    ASSERT_TRUE(start());
    expectSameOrderUnderEveryFilter();
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(KeptOrder, DoesNotGrowWithTheChangesOfEachRun)
{
    runAndEnd();
    ASSERT_TRUE(start());
    dm.reset();
    const qint64 settled = QFileInfo(keptFile()).size();
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(start());
        for (int change = 0; change < 100; ++change) {
            ASSERT_TRUE(addresses().edit());
            addresses().setText(u"Hurigana", change % 2 ? QStringLiteral("アイ") : QStringLiteral("カキ"));
            ASSERT_TRUE(addresses().post());
        }
        dm.reset();
    }
    EXPECT_LE(QFileInfo(keptFile()).size(), settled + 64);
    ASSERT_TRUE(start());
    expectSameOrderUnderEveryFilter();
}

TEST_F(KeptOrder, IsNotReadOnceAnotherProgramChangedTheBook)
{
    runAndEnd();
    {
        SqliteDb other(bookFile());
        other.exec(QStringLiteral("UPDATE Jusho SET Hurigana = 'ア' WHERE rowid = 5"));
    }
    EXPECT_FALSE(start());
    expectSameOrderUnderEveryFilter();
}

TEST_F(KeptOrder, IsNotReadAfterARunThatEndedWithoutKeepingIt)
{
    runAndEnd();
    QFile kept(keptFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray beforeTheRun = kept.readAll();
    kept.close();
    // A run that changes the book and is killed: what it would keep never gets written.
    ASSERT_TRUE(start());
    ASSERT_TRUE(addresses().edit());
    addresses().setText(u"Hurigana", QStringLiteral("ヲヲヲ"));
    ASSERT_TRUE(addresses().post());
    dm.reset();
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
    kept.write(beforeTheRun);
    kept.close();

    EXPECT_FALSE(start());
    expectSameOrderUnderEveryFilter();
}

TEST_F(KeptOrder, ADamagedOrForeignKeptFileIsReadAnew)
{
    runAndEnd();
    QFile kept(keptFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray good = kept.readAll();
    kept.close();
    struct Damage {
        const char *what;
        QByteArray bytes;
    };
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
    QByteArray otherFormat = good;
    otherFormat[7] = char(otherFormat[7] + 1);
    const Damage damages[] = {
        {"empty", QByteArray()},
        {"cut short", good.left(good.size() / 2)},
        {"one bit changed", flipped},
        {"another format", otherFormat},
        {"longer", good + QByteArray("x")},
    };
    for (const Damage &damage : damages) {
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
        kept.write(damage.bytes);
        kept.close();
        EXPECT_FALSE(start()) << damage.what;
        expectSameOrderUnderEveryFilter();
        dm.reset(); // keeps a good one again
    }
}

TEST_F(PrefetchedOrder, OfAMissingBookIsNothing)
{
    const auto prefetch = TDtmJushoroku::prefetchAddressOrder(profile.path(QStringLiteral("elsewhere")));
    SqliteDb elsewhere(QStringLiteral(":memory:"));
    EXPECT_EQ(prefetch->take(RowIndexPrefetch::changeCounterOf(elsewhere, QStringLiteral("main"))), nullptr);
}

} // namespace
