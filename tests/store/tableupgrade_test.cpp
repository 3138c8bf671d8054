// Table files of every earlier version reach the program's version through
// the upgrade steps, or, where they cannot, open for reading without being
// written. A layout of this test's own carries steps; the shipped layouts are
// checked against the files their first version made.
#include "store/addresslayouts.h"
#include "store/bookversionnotice.h"
#include "store/dataset.h"
#include "store/sqlitedb.h"
#include "store/storeerror.h"
#include "store/tablelayout.h"
#include "store/ziptablelayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace store;

namespace {

// Probe attaches each file under this name, so the table is addressed as "Meibo"."Meibo": database
// first, then table. The shipped layouts are tested under the same database name, though their
// tables are called otherwise.
const QString kSchema = QStringLiteral("Meibo");

// Version 2 adds a column, 20 in the rows already there; version 3 the index on it.
std::vector<UpgradeStep> meiboSteps(bool thirdFails)
{
    // The order matters: steps[0] leads to version 2 and steps[1] to version 3. The failing
    // variant below replaces steps[1], and the out-of-order test swaps the two.
    std::vector<UpgradeStep> steps{
        addColumnStep(2, QStringLiteral("年齢の列を加える"), QStringLiteral("Meibo"),
                      {QStringLiteral("Tosi"), ColumnType::Integer}, 20),
        {3, QStringLiteral("年齢の索引を作る"),
         [](SqliteDb &db, const QString &schema) {
             // SQLite takes the database name on the index only. The table after ON must stand
             // bare and is looked up in the index's database.
             db.exec(QStringLiteral("CREATE INDEX \"%1\".\"TosiIdx\" ON \"Meibo\" (\"Tosi\")").arg(schema));
         }},
    };
    if (thirdFails) {
        // Fails after a change of its own, which must not stay.
        steps[1].apply = [](SqliteDb &db, const QString &schema) {
            // The index comes first, so that undoing the step has to remove a schema change as
            // well as changed rows.
            db.exec(QStringLiteral("CREATE INDEX \"%1\".\"TosiIdx\" ON \"Meibo\" (\"Tosi\")").arg(schema));
            // Blanks both names. If this stayed, the first row would read 1|<null>|20 instead of
            // 1|山田|20.
            db.exec(QStringLiteral("UPDATE \"%1\".\"Meibo\" SET \"Simei\" = NULL").arg(schema));
            // This text must come out at the end of the status's failure message, after the step's
            // description and version.
            throw StoreError(QStringLiteral("ディスクがいっぱいです。"));
        };
    }
    return steps;
}

TableLayout meiboLayout(bool thirdFails = false)
{
    // Tosi stands last because ALTER TABLE ADD COLUMN appends. Anywhere else, a table created from
    // this layout and an upgraded one would have their columns in different orders.
    return TableLayout{
        QStringLiteral("Meibo"),
        {
            {QStringLiteral("Counter"), ColumnType::AutoInc},
            {QStringLiteral("Simei"), ColumnType::VarChar, 40},
            {QStringLiteral("Tosi"), ColumnType::Integer},
        },
        QStringLiteral("Counter"),
        QStringLiteral("TosiIdx"),
        QStringLiteral("Tosi"),
        meiboSteps(thirdFails),
    };
}

// The table as each earlier version made it, with two names; version 0 is
// version 1's table without a version number.
void makeMeiboFile(const QString &path, int version)
{
    // The file is the main database here, so the SQL needs no database name, unlike the SQL that
    // runs through Probe.
    SqliteDb db(path);
    db.exec(QStringLiteral("CREATE TABLE \"Meibo\" (\"Counter\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "\"Simei\" VARCHAR(40));"
                           "INSERT INTO \"Meibo\" (\"Simei\") VALUES ('山田'), ('佐藤');"));
    // 佐藤 gets 30, not the 20 that the version 2 step fills in, so the tests can tell a value that
    // was kept from one filled in by the upgrade.
    if (version >= 2)
        db.exec(QStringLiteral("ALTER TABLE \"Meibo\" ADD COLUMN \"Tosi\" INTEGER;"
                               "UPDATE \"Meibo\" SET \"Tosi\" = 20;"
                               "UPDATE \"Meibo\" SET \"Tosi\" = 30 WHERE \"Simei\" = '佐藤'"));
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Tests compare the whole file before and after, so a change to the version number in its header
// shows as well as a changed row. A file that cannot be opened gives an empty array.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens a table file attached to an in-memory main database. Attaching a path that does not exist
// yet starts a new file, which the tests of fresh tables use. Several tests keep the Probe in an
// inner block so that it is gone before the file's bytes are read.
struct Probe {
    explicit Probe(const QString &path) : db(QStringLiteral(":memory:")) { db.attach(path, kSchema); }

    int version() { return userVersion(db, kSchema); }
    bool hasIndex(const QString &name)
    {
        // Each attached database has its own sqlite_master. Its name cannot be bound as a
        // parameter and is put into the text; the index name can be and is.
        SqliteStatement query = db.prepare(
            QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type = 'index' AND name = ?").arg(kSchema));
        query.bindText(1, name);
        return query.step();
    }
    // Name and declared type of every column.
    QStringList columns(const QString &table)
    {
        SqliteStatement query = db.prepare(QStringLiteral("SELECT name || ' ' || type FROM pragma_table_info(?, ?)"));
        query.bindText(1, table);
        query.bindText(2, kSchema);
        QStringList result;
        // Result columns count from 0, while the parameters bound above count from 1.
        while (query.step())
            result << query.columnText(0);
        return result;
    }
    QStringList rows(const QString &sql)
    {
        // The caller writes %1 where the database name belongs, and its own ORDER BY if the order
        // of the rows matters.
        SqliteStatement query = db.prepare(sql.arg(kSchema));
        QStringList result;
        while (query.step()) {
            QStringList fields;
            // NULL is spelled out so that it differs from an empty string; datasetRows uses the
            // same spelling, so both can be compared with the same expected rows.
            for (int i = 0; i < query.columnCount(); ++i)
                fields << (query.isNull(i) ? QStringLiteral("<null>") : query.columnText(i));
            result << fields.join(u'|');
        }
        return result;
    }

    SqliteDb db;
};

// What a view of the table shows, field by field, through the dataset.
QStringList datasetRows(SqliteDb &db, const TableLayout &layout)
{
    Dataset table(db, layout, kSchema);
    table.open();
    QStringList result;
    for (int i = 0; i < table.recordCount(); ++i) {
        QStringList fields;
        // Goes by the layout's columns, not the file's. A column only the file has is left out,
        // and one only the layout has must still give a value, which is expected to be null.
        for (int c = 0; c < int(layout.columns.size()); ++c) {
            const QVariant value = table.valueAt(i, c);
            fields << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        result << fields.join(u'|');
    }
    return result;
}

// Each test gets a fixture and so a directory of its own; names such as v1.db need to differ only
// within one test. The directory is removed with the fixture, after the test's local Probes are
// gone.
class TableUpgrade : public ::testing::Test {
protected:
    QString file(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(TableUpgrade, EveryEarlierVersionReachesTheNewestAndKeepsItsRows)
{
    const TableLayout layout = meiboLayout();
    const QString fresh = file(QStringLiteral("fresh.db"));
    {
        Probe probe(fresh);
        EXPECT_EQ(ensureTable(probe.db, layout, kSchema).state, TableFileStatus::State::Current);
    }
    struct Case {
        int version;
        QStringList rows;
    };
    // Versions 0 and 1 go through both steps and get 20 in each row. Version 2 needs only the
    // index, so the 30 of 佐藤 must survive.
    for (const Case &c : {Case{0, {"1|山田|20", "2|佐藤|20"}}, Case{1, {"1|山田|20", "2|佐藤|20"}},
                          Case{2, {"1|山田|20", "2|佐藤|30"}}}) {
        const QString path = file(QStringLiteral("v%1.db").arg(c.version));
        makeMeiboFile(path, c.version);
        Probe probe(path);
        const TableFileStatus status = ensureTable(probe.db, layout, kSchema);
        EXPECT_EQ(status.state, TableFileStatus::State::Current) << c.version;
        EXPECT_EQ(status.fileVersion, 3) << c.version;
        EXPECT_TRUE(status.failure.isEmpty()) << c.version;
        EXPECT_EQ(probe.version(), 3) << c.version;
        EXPECT_TRUE(probe.hasIndex(QStringLiteral("TosiIdx"))) << c.version;
        // Compared with a newly created file rather than a written list: creating and upgrading
        // must agree on names, types and order.
        EXPECT_EQ(probe.columns(QStringLiteral("Meibo")), Probe(fresh).columns(QStringLiteral("Meibo"))) << c.version;
        EXPECT_EQ(datasetRows(probe.db, layout), c.rows) << c.version;
    }
}

TEST_F(TableUpgrade, ANewFileStartsAtTheNewestVersion)
{
    const QString path = file(QStringLiteral("new.db"));
    Probe probe(path);
    const TableFileStatus status = ensureTable(probe.db, meiboLayout(), kSchema);
    EXPECT_EQ(status.state, TableFileStatus::State::Current);
    EXPECT_EQ(probe.version(), 3);
    // Written out here, because the upgrade test only compares upgraded files with a fresh one and
    // would not notice if both were wrong.
    EXPECT_EQ(probe.columns(QStringLiteral("Meibo")),
              QStringList({"Counter INTEGER", "Simei VARCHAR(40)", "Tosi INTEGER"}));
    EXPECT_TRUE(probe.hasIndex(QStringLiteral("TosiIdx")));
}

// Nothing is due: other tools' files keep even their missing version number.
TEST_F(TableUpgrade, AFileWithNothingDueIsNotWritten)
{
    // Cut back to version 1: without the last column, the steps and the index name, nothing is
    // left for ensureTable to add to such a file.
    TableLayout firstVersion = meiboLayout();
    firstVersion.columns.pop_back();
    firstVersion.upgrades.clear();
    firstVersion.indexName.clear();
    for (int version : {0, 1}) {
        const QString path = file(QStringLiteral("v%1.db").arg(version));
        makeMeiboFile(path, version);
        const QByteArray before = bytesOf(path);
        {
            Probe probe(path);
            const TableFileStatus status = ensureTable(probe.db, firstVersion, kSchema);
            EXPECT_EQ(status.state, TableFileStatus::State::Current);
            // Also for the file numbered 0: it is reported as version 1, while the unchanged bytes
            // below show that its own number stays 0.
            EXPECT_EQ(status.fileVersion, 1);
        }
        EXPECT_EQ(bytesOf(path), before) << version;
    }
    const QString current = file(QStringLiteral("current.db"));
    {
        Probe probe(current);
        ensureTable(probe.db, meiboLayout(), kSchema);
    }
    // Read after the first Probe is gone, so that the writes of creating the table are part of the
    // picture and only the second opening is measured.
    const QByteArray before = bytesOf(current);
    {
        Probe probe(current);
        EXPECT_EQ(ensureTable(probe.db, meiboLayout(), kSchema).state, TableFileStatus::State::Current);
    }
    EXPECT_EQ(bytesOf(current), before);
}

// A newer program's file may hold anything this one does not know of: it is
// never written, and the columns known here are read.
TEST_F(TableUpgrade, ANewerFileIsReadAndNeverWritten)
{
    const QString path = file(QStringLiteral("v4.db"));
    // Starts from version 2, which has Tosi but not its index. The index check below then shows
    // that not even a missing index is added to a newer file.
    makeMeiboFile(path, 2);
    {
        SqliteDb db(path);
        // Version 4 is one past the layout's 3, and Mei is a column the layout does not know.
        db.exec(QStringLiteral("ALTER TABLE \"Meibo\" ADD COLUMN \"Mei\" TEXT; PRAGMA user_version = 4"));
    }
    const QByteArray before = bytesOf(path);
    {
        Probe probe(path);
        const TableFileStatus status = ensureTable(probe.db, meiboLayout(), kSchema);
        EXPECT_EQ(status.state, TableFileStatus::State::Newer);
        EXPECT_FALSE(status.writable());
        EXPECT_EQ(status.fileVersion, 4);
        EXPECT_EQ(datasetRows(probe.db, meiboLayout()), QStringList({"1|山田|20", "2|佐藤|30"}));
        EXPECT_FALSE(probe.hasIndex(QStringLiteral("TosiIdx")));
    }
    EXPECT_EQ(bytesOf(path), before);
}

// A book that may not be written cannot be brought up to date; it still opens
// for reading, the columns it lacks empty, rather than not at all.
TEST_F(TableUpgrade, AnOldFileThatMayNotBeWrittenIsReadWithoutItsNewColumns)
{
    for (int version : {0, 1, 2}) {
        const QString path = file(QStringLiteral("v%1.db").arg(version));
        makeMeiboFile(path, version);
        const QByteArray before = bytesOf(path);
        {
            Probe probe(path);
            // Only the argument forbids writing; the file's permissions are left alone. The
            // unchanged bytes therefore show that ensureTable itself holds back.
            const TableFileStatus status = ensureTable(probe.db, meiboLayout(), kSchema, TableAccess::ReadOnly);
            EXPECT_EQ(status.state, TableFileStatus::State::Outdated) << version;
            // A file without a number counts as version 1: 0 gives 1, 1 gives 1 and 2 gives 2.
            EXPECT_EQ(status.fileVersion, std::max(version, 1)) << version;
            // No step was tried, so there is no failure to tell. This is what separates the case
            // from an upgrade that broke off, which has the same state.
            EXPECT_TRUE(status.failure.isEmpty()) << version;
            // Version 2 lacks only the index, so its rows are complete; the older ones have no
            // Tosi to read.
            const QStringList expected = version < 2 ? QStringList{"1|山田|<null>", "2|佐藤|<null>"}
                                                     : QStringList{"1|山田|20", "2|佐藤|30"};
            EXPECT_EQ(datasetRows(probe.db, meiboLayout()), expected) << version;
        }
        EXPECT_EQ(bytesOf(path), before) << version;
    }
}

TEST_F(TableUpgrade, AMissingTableIsNotCreatedWhereNothingMayBeWritten)
{
    const QString path = file(QStringLiteral("empty.db"));
    // Another table makes this a real database file that lacks only Meibo.
    SqliteDb(path).exec(QStringLiteral("CREATE TABLE Other (x)"));
    Probe probe(path);
    // An outdated table can still be shown, but a missing one leaves nothing to read, so this
    // throws instead of returning a status.
    EXPECT_THROW(ensureTable(probe.db, meiboLayout(), kSchema, TableAccess::ReadOnly), StoreError);
    EXPECT_FALSE(tableExists(probe.db, kSchema, QStringLiteral("Meibo")));
}

// Each step is one transaction with its version: the failed one leaves
// nothing behind, the ones before it stay done, and the user is told which.
TEST_F(TableUpgrade, AStepThatFailsHalfwayLeavesTheFileAtTheVersionBeforeIt)
{
    const TableLayout failing = meiboLayout(true);
    struct Case {
        int version;
        int reached;
        QStringList rows;
    };
    // From version 1, step 2 is committed and fills in 20, then step 3 fails, leaving version 2.
    // From version 2, step 3 fails at once and the file stays where it was.
    for (const Case &c : {Case{1, 2, {"1|山田|20", "2|佐藤|20"}}, Case{2, 2, {"1|山田|20", "2|佐藤|30"}}}) {
        const QString path = file(QStringLiteral("v%1.db").arg(c.version));
        makeMeiboFile(path, c.version);
        const QByteArray before = bytesOf(path);
        Probe probe(path);
        const TableFileStatus status = ensureTable(probe.db, failing, kSchema);
        EXPECT_EQ(status.state, TableFileStatus::State::Outdated) << c.version;
        EXPECT_EQ(status.fileVersion, c.reached) << c.version;
        // Built from the step's description, the version it leads to and the text of the
        // StoreError it threw.
        EXPECT_EQ(status.failure, QStringLiteral("年齢の索引を作る（版 3）: ディスクがいっぱいです。")) << c.version;
        EXPECT_EQ(bookVersionNotice(status),
                  QStringLiteral("この住所録をこの版のハルニレ用に更新できませんでした。読み取り専用で開きます。\n") +
                      status.failure);
        EXPECT_EQ(probe.version(), c.reached) << c.version;
        EXPECT_FALSE(probe.hasIndex(QStringLiteral("TosiIdx"))) << c.version;
        // Read straight from the table as well as through the dataset, so the stored rows are
        // checked apart from how the dataset shows them.
        EXPECT_EQ(probe.rows(QStringLiteral("SELECT * FROM \"%1\".\"Meibo\" ORDER BY rowid")), c.rows) << c.version;
        EXPECT_EQ(datasetRows(probe.db, failing), c.rows) << c.version;
        // Only a file that began at version 2 must be unchanged byte for byte; the one from
        // version 1 keeps its finished step.
        if (c.version == c.reached) {
            EXPECT_EQ(bytesOf(path), before) << c.version;
        }
    }
}

TEST_F(TableUpgrade, StepsOutOfOrderAreRefusedBeforeAnythingIsWritten)
{
    TableLayout layout = meiboLayout();
    // The steps now lead to 3 and then 2, and a version 1 file would need both.
    std::swap(layout.upgrades[0], layout.upgrades[1]);
    const QString path = file(QStringLiteral("v1.db"));
    makeMeiboFile(path, 1);
    const QByteArray before = bytesOf(path);
    {
        Probe probe(path);
        // Wrong order is an error in the layout, so it is thrown, whereas a step that fails while
        // running is reported in the status.
        EXPECT_THROW(ensureTable(probe.db, layout, kSchema), StoreError);
    }
    EXPECT_EQ(bytesOf(path), before);
}

TEST(BookVersionNotice, SaysWhyTheBookOpensReadOnly)
{
    using State = TableFileStatus::State;
    struct Case {
        TableFileStatus status;
        QString notice;
    };
    // The failure text is empty in each case; the notice that carries one is checked by the
    // failing step's test. A current file gets an empty notice.
    const Case cases[] = {
        {{State::Current, 1, {}}, QString()},
        {{State::Newer, 2, {}}, QStringLiteral("この住所録は新しい版のハルニレで作られています。読み取り専用で開きます。")},
        {{State::Outdated, 1, {}},
         QStringLiteral("この住所録は前の版のハルニレで作られていて、読み取り専用のため更新できません。"
                        "この版で増えた項目は空のまま表示されます。")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bookVersionNotice(c.status), c.notice);
}

namespace {

// STORE_FIXTURES must be a string literal, as it is joined with "/" at compile time. An unreadable
// file gives an empty string, which the caller checks for.
QString fixtureText(const QString &name)
{
    QFile file(QStringLiteral(STORE_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The files the first version wrote, with and without its version number,
// reach today's layouts with every row. A column added to a layout without a
// step that adds it to these files fails here.
TEST_F(TableUpgrade, ShippedTableFilesOfEveryVersionReachTodaysLayouts)
{
    struct Case {
        const TableLayout &layout;
        const char *fixture;
        int rows;
    };
    for (const Case &c : {Case{jushoLayout(), "jusho-1.sql", 2}, Case{gazouLayout(), "gazou-1.sql", 1},
                          Case{zipAddrsLayout(), "zipaddrs-1.sql", 2}}) {
        const QString script = fixtureText(QString::fromLatin1(c.fixture));
        // With an empty script the table would simply be created anew and its columns would match;
        // only the row count would give it away.
        ASSERT_FALSE(script.isEmpty()) << c.fixture;
        const QString fresh = file(c.layout.name + QStringLiteral("-fresh.db"));
        QStringList freshColumns;
        {
            Probe probe(fresh);
            ensureTable(probe.db, c.layout, kSchema);
            freshColumns = probe.columns(c.layout.name);
        }
        for (int version : {0, 1}) {
            const QString path = file(QStringLiteral("%1-%2.db").arg(c.layout.name).arg(version));
            {
                SqliteDb db(path);
                db.exec(script);
                // Set after the script, so this number holds whatever the script does.
                db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
            }
            Probe probe(path);
            const TableFileStatus status = ensureTable(probe.db, c.layout, kSchema);
            EXPECT_EQ(status.state, TableFileStatus::State::Current) << c.fixture << version;
            // A file with nothing due keeps even a missing version number.
            const int expectedVersion = version == 0 && c.layout.version() == 1 ? 0 : c.layout.version();
            // With a layout at version 1, a file numbered 0 stays 0; with one at version 2, files
            // numbered 0 and 1 both end at 2.
            EXPECT_EQ(probe.version(), expectedVersion) << c.fixture << version;
            EXPECT_EQ(probe.columns(c.layout.name), freshColumns) << c.fixture << version;
            EXPECT_TRUE(probe.hasIndex(c.layout.indexName)) << c.fixture << version;
            EXPECT_EQ(datasetRows(probe.db, c.layout).size(), c.rows) << c.fixture << version;
        }
    }
}
