/*
 * Exercises the yearly record of cards sent, received and mourning, which lives in Nenga.db beside
 * the address book and is reached through the data module. The first tests write and read marks in
 * one session and compare them with the rows actually stored. The later ones close the module,
 * change or replace the file, and open the book again, to see what the next start repairs, reports
 * or refuses. Closing matters there: an open module holds the book locked, so the file is touched
 * only between sessions.
 */
#include "store/dtmjushoroku.h"
#include "store/nengarecord.h"
#include "store/sqlitedb.h"
#include "store/storeerror.h"
#include "tests/support/readonlydirectory.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace store;

namespace {

// Only the name is filled in, as it is the one field a post insists on. The result is the key the
// record uses as MasterCounter.
qint64 addPerson(TDtmJushoroku &dm, const QString &name)
{
    Dataset &t = dm.DBTableJushoroku();
    EXPECT_TRUE(t.append());
    t.setText(u"Simei", name);
    EXPECT_TRUE(t.post());
    return t.integer(u"Counter");
}

// Rows of the record (of one address), through the connection that holds the
// book locked, or in the closed book's file.
qint64 storedRows(SqliteDb &db, qint64 counter = -1)
{
    // A negative counter asks for the whole table. The result -1 means the query gave no row at
    // all, which keeps it apart from the 0 of an empty table.
    SqliteStatement query = db.prepare(counter < 0 ? QStringLiteral("SELECT count(*) FROM Nenga.Nenga")
                                                   : QStringLiteral("SELECT count(*) FROM Nenga.Nenga WHERE MasterCounter = ?"));
    if (counter >= 0)
        query.bindInt(1, counter);
    return query.step() ? query.columnInt(0) : -1;
}

// Attaching the file to an in-memory database under the name Nenga lets the same SQL serve both
// overloads. Call it only after the module that used the book is gone.
qint64 storedRows(const QString &file, qint64 counter = -1)
{
    SqliteDb db(QStringLiteral(":memory:"));
    db.attach(file, QStringLiteral("Nenga"));
    return storedRows(db, counter);
}

// The members are built in this order, so the profile exists before a test opens a module and
// outlives it. Tests create the module themselves because many need several sessions on the same
// files.
class NengaRecordTest : public ::testing::Test {
protected:
    QString nengaFile() const { return profile.dataDir() + QStringLiteral("/Nenga.db"); }

    TestProfile profile;
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(NengaRecordTest, MarksAreStoredPerAddressAndYearAndOnlyWhatWasRecordedKeepsARow)
{
    TDtmJushoroku dm(prompter, QString());
    const qint64 yamada = addPerson(dm, QStringLiteral("山田"));
    NengaRecord &record = dm.nengaRecord();
    // A year with nothing recorded reads as empty marks, not as an error.
    EXPECT_EQ(record.marks(yamada, 2027), NengaMarks{});

    record.setMarks(yamada, 2027, {true, false, false, QStringLiteral("寒中見舞い")});
    EXPECT_EQ(record.marks(yamada, 2027), (NengaMarks{true, false, false, QStringLiteral("寒中見舞い")}));
    // setMark changes one mark, keeps the other marks and the note, and returns the merged result.
    EXPECT_EQ(record.setMark(yamada, 2027, NengaMark::Received, true),
              (NengaMarks{true, true, false, QStringLiteral("寒中見舞い")}));
    EXPECT_EQ(record.marks(yamada, 2026), NengaMarks{});
    EXPECT_EQ(storedRows(dm.database()), 1);

    // Taking back every mark and the note takes the row: no row and an empty
    // one never mean two things.
    record.setMarks(yamada, 2027, {false, true, false, QString()});
    // Received was the last thing left in the row, so clearing it must delete the row as well.
    EXPECT_EQ(record.setMark(yamada, 2027, NengaMark::Received, false), NengaMarks{});
    EXPECT_EQ(storedRows(dm.database()), 0);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(NengaRecordTest, AnAddressThatIsNotInTheBookGetsNoRow)
{
    TDtmJushoroku dm(prompter, QString());
    addPerson(dm, QStringLiteral("山田"));
    // Writing for a single unknown address throws, whereas markSent passes over unknown addresses
    // and counts 0, so one deleted address does not spoil a whole print run.
    EXPECT_THROW(dm.nengaRecord().setMarks(999, 2027, {true, false, false, {}}), StoreError);
    EXPECT_THROW(dm.nengaRecord().setMark(999, 2027, NengaMark::Mourning, true), StoreError);
    EXPECT_EQ(dm.nengaRecord().markSent({999}, 2027), 0);
    EXPECT_EQ(storedRows(dm.database()), 0);
}

TEST_F(NengaRecordTest, HistoryGivesTheLastYearsNewestFirst)
{
    TDtmJushoroku dm(prompter, QString());
    const qint64 yamada = addPerson(dm, QStringLiteral("山田"));
    const qint64 sato = addPerson(dm, QStringLiteral("佐藤"));
    NengaRecord &record = dm.nengaRecord();
    record.setMarks(yamada, 2027, {true, true, false, {}});
    record.setMarks(yamada, 2025, {false, false, true, QStringLiteral("喪中")});
    record.setMarks(yamada, 2022, {true, false, false, {}}); // six years back: not shown
    record.setMarks(sato, 2026, {true, false, false, {}});
    // Five consecutive years ending at the one asked for, 2027 down to 2023. The gaps 2026, 2024
    // and 2023 are filled with empty marks; the 2026 mark of 佐藤 must not show up here.
    const std::vector<NengaYear> expected = {
        {2027, {true, true, false, {}}}, {2026, {}}, {2025, {false, false, true, QStringLiteral("喪中")}},
        {2024, {}},                      {2023, {}},
    };
    EXPECT_EQ(record.history(yamada, 2027), expected);
    EXPECT_EQ(record.history(yamada, 2027, 1), std::vector<NengaYear>({expected.front()}));
    // Unlike history(), this gives only years that have a row, oldest first and without a limit,
    // so 2022 appears.
    EXPECT_EQ(record.recordedYears(yamada), std::vector<NengaYear>({{2022, {true, false, false, {}}},
                                                                    {2025, {false, false, true, QStringLiteral("喪中")}},
                                                                    {2027, {true, true, false, {}}}}));
}

TEST_F(NengaRecordTest, MarkingSentForPrintedCardsCountsOnlyTheNewMarks)
{
    TDtmJushoroku dm(prompter, QString());
    std::vector<qint64> printed;
    for (const char *name : {"山田", "佐藤", "鈴木", "高橋"})
        printed.push_back(addPerson(dm, QString::fromUtf8(name)));
    NengaRecord &record = dm.nengaRecord();
    record.setMarks(printed[0], 2027, {true, false, false, {}});
    record.setMarks(printed[1], 2027, {false, true, false, QStringLiteral("先に届いた")});
    record.setMarks(printed[2], 2027, {false, false, true, {}});

    // The first card was already marked and 999 is not in the book, so of four addresses only the
    // second and fourth count as new.
    EXPECT_EQ(record.markSent({printed[0], printed[1], printed[3], 999}, 2027), 2);
    // Marking as sent adds to an existing row and must not overwrite the received mark or the
    // note.
    EXPECT_EQ(record.marks(printed[1], 2027), (NengaMarks{true, true, false, QStringLiteral("先に届いた")}));
    EXPECT_EQ(record.marks(printed[3], 2027), (NengaMarks{true, false, false, {}}));
    // This address was not in the printed list, so it keeps its mourning mark alone.
    EXPECT_EQ(record.marks(printed[2], 2027), (NengaMarks{false, false, true, {}}));
    EXPECT_EQ(record.marks(printed[3], 2026), NengaMarks{});

    record.setMark(printed[2], 2027, NengaMark::Received, true);
    // Sent are the first, second and fourth (3), received the second and third (2), in mourning
    // the third (1). The third received without sending (1), and the first and fourth sent without
    // receiving (2).
    EXPECT_EQ(record.counts(2027), (NengaCounts{3, 2, 1, 1, 2}));
    EXPECT_EQ(record.counts(2026), NengaCounts{});
}

TEST_F(NengaRecordTest, DeletingAnAddressTakesItsRowsAndLeavesTheOthers)
{
    TDtmJushoroku dm(prompter, QString());
    const qint64 yamada = addPerson(dm, QStringLiteral("山田"));
    const qint64 sato = addPerson(dm, QStringLiteral("佐藤"));
    for (int year = 2023; year <= 2027; ++year) {
        dm.nengaRecord().setMarks(yamada, year, {true, true, false, {}});
        dm.nengaRecord().setMarks(sato, year, {true, false, false, {}});
    }
    Dataset &addresses = dm.DBTableJushoroku();
    // remove() acts on the current row, so the address to delete has to be located first.
    ASSERT_TRUE(addresses.locate(sato));
    ASSERT_TRUE(addresses.remove());
    EXPECT_EQ(storedRows(dm.database(), sato), 0);
    EXPECT_EQ(storedRows(dm.database(), yamada), 5);
    // Only the exchange with 山田 is left. It was both sent and received, so neither of the
    // one-sided counts includes it.
    EXPECT_EQ(dm.nengaRecord().counts(2027), (NengaCounts{1, 1, 0, 0, 0}));
}

// Rows whose address went without them (a delete cut short between the two
// files' commits, which leaves the record's journal) go at the next start
// that may write. A session that ends normally leaves no journal, so the
// starts after it do not read the whole record for them.
TEST_F(NengaRecordTest, RowsWithoutTheirAddressGoAtTheNextStart)
{
    qint64 yamada = 0;
    {
        TDtmJushoroku dm(prompter, QString());
        yamada = addPerson(dm, QStringLiteral("山田"));
        dm.nengaRecord().setMarks(yamada, 2027, {true, false, false, {}});
        dm.nengaRecord().setMarks(yamada, 2026, {true, false, false, {}});
    }
    // The module has been closed by the end of its block, so a normal end must have left no
    // journal behind.
    EXPECT_FALSE(QFileInfo::exists(nengaFile() + QStringLiteral("-journal")));
    {
        SqliteDb db(nengaFile(), false);
        // Both rows belong to counter 4242, which no address has. They are written straight into
        // the file because the record itself refuses unknown addresses.
        db.exec(QStringLiteral("INSERT INTO Nenga VALUES (4242, 2027, 1, 1, 0, NULL), (4242, 2026, 1, 0, 0, 'x')"));
    }
    {
        // An empty file is enough: its presence is what makes the next start look for stray rows.
        // It has to come after the insert above, whose own transaction uses the same journal name.
        QFile journal(nengaFile() + QStringLiteral("-journal"));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    }
    {
        TDtmJushoroku dm(prompter, QString());
        // The stray 2027 row was marked sent and received; had it stayed, the counts would show
        // two sent and one received.
        EXPECT_EQ(dm.nengaRecord().counts(2027), (NengaCounts{1, 0, 0, 0, 1}));
    }
    EXPECT_EQ(storedRows(nengaFile(), 4242), 0);
    EXPECT_EQ(storedRows(nengaFile(), yamada), 2);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(NengaRecordTest, AReadOnlyBookReadsTheRecordAndRefusesEveryWrite)
{
    qint64 yamada = 0;
    {
        TDtmJushoroku dm(prompter, QString());
        yamada = addPerson(dm, QStringLiteral("山田"));
        dm.nengaRecord().setMarks(yamada, 2027, {true, false, false, QStringLiteral("メモ")});
    }
    // Made only after the first session has closed, so that the directory holds a finished book
    // with one recorded year.
    ReadOnlyDirectory readOnly(profile.dataDir(), profile.path(QStringLiteral("cd-rom")));
    if (!readOnly.ok())
        GTEST_SKIP() << "no way to make a read-only directory here";
    const QString refusal = readOnly.path() + QStringLiteral("は読み取り専用です。変更は保存できません。");

    // A prompter of its own keeps the messages of this opening apart from those of the writable
    // session.
    ScriptedPrompter readOnlyPrompter;
    TDtmJushoroku dm(readOnlyPrompter, readOnly.path());
    EXPECT_EQ(readOnlyPrompter.texts(), QStringList({refusal}));
    NengaRecord &record = dm.nengaRecord();
    EXPECT_FALSE(record.writable());
    EXPECT_EQ(record.marks(yamada, 2027), (NengaMarks{true, false, false, QStringLiteral("メモ")}));
    // One entry for each way of writing. The empty marks in the first would delete the row if they
    // got through, which the last check of the test would notice.
    const std::function<void()> writes[] = {
        [&] { record.setMarks(yamada, 2027, {}); },
        [&] { record.setMark(yamada, 2027, NengaMark::Received, true); },
        [&] { record.markSent({yamada}, 2027); },
    };
    for (const auto &write : writes) {
        try {
            write();
            ADD_FAILURE() << "a write went through";
        } catch (const StoreError &error) {
            // The exception carries the same text the user saw when the book was opened.
            EXPECT_EQ(error.message(), refusal);
        }
    }
    EXPECT_EQ(record.marks(yamada, 2027), (NengaMarks{true, false, false, QStringLiteral("メモ")}));
}

// A book written by a version without the record: nothing could create the
// file there, and an empty record stands in without a connection failure.
TEST_F(NengaRecordTest, AReadOnlyBookWithoutTheRecordFileOpensWithAnEmptyOne)
{
    qint64 yamada = 0;
    {
        TDtmJushoroku dm(prompter, QString());
        yamada = addPerson(dm, QStringLiteral("山田"));
    }
    // Removing the file leaves a book that has addresses but no record, before the directory
    // becomes read-only.
    ASSERT_TRUE(QFile::remove(nengaFile()));
    ReadOnlyDirectory readOnly(profile.dataDir(), profile.path(QStringLiteral("cd-rom")));
    if (!readOnly.ok())
        GTEST_SKIP() << "no way to make a read-only directory here";
    ScriptedPrompter readOnlyPrompter;
    TDtmJushoroku dm(readOnlyPrompter, readOnly.path());
    // Exactly one message: the read-only notice, with no second one about the absent record file.
    EXPECT_EQ(readOnlyPrompter.texts(),
              QStringList({readOnly.path() + QStringLiteral("は読み取り専用です。変更は保存できません。")}));
    EXPECT_EQ(dm.DBTableJushoroku().recordCount(), 1);
    EXPECT_EQ(dm.nengaRecord().history(yamada, 2027, 2), std::vector<NengaYear>({{2027, {}}, {2026, {}}}));
    EXPECT_THROW(dm.nengaRecord().setMark(yamada, 2027, NengaMark::Sent, true), StoreError);
    EXPECT_FALSE(QFileInfo::exists(readOnly.path() + QStringLiteral("/Nenga.db")));
}

// A record file that is not a database: the book opens, the record is an
// empty one that refuses writes, and the file is left as it was.
TEST_F(NengaRecordTest, ADamagedRecordFileIsToldAndLeftAlone)
{
    {
        TDtmJushoroku dm(prompter, QString());
        addPerson(dm, QStringLiteral("山田"));
    }
    {
        QFile damaged(nengaFile());
        // Truncating and filling with the letter x destroys the SQLite header, so the file can no
        // longer be opened as a database.
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
    }
    TDtmJushoroku dm(prompter, QString());
    // The prompter is shared by both sessions, so this also shows that the first one gave no
    // message.
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("データベースへ接続できませんでした。")}));
    EXPECT_EQ(dm.DBTableJushoroku().recordCount(), 1);
    EXPECT_FALSE(dm.nengaRecord().writable());
    EXPECT_EQ(dm.nengaRecord().counts(2027), NengaCounts{});
    // An unchanged size shows that the file was neither replaced by a fresh record nor cut.
    EXPECT_EQ(QFileInfo(nengaFile()).size(), 4096);
}

// A record file from a newer program: deleting an address would write it, so
// the whole book stays unwritten, and the record refuses writes with the
// notice the user was given.
TEST_F(NengaRecordTest, ARecordFileOfANewerProgramKeepsTheBookUnwritten)
{
    qint64 yamada = 0;
    {
        TDtmJushoroku dm(prompter, QString());
        yamada = addPerson(dm, QStringLiteral("山田"));
        dm.nengaRecord().setMarks(yamada, 2027, {true, false, false, {}});
    }
    {
        SqliteDb db(nengaFile(), false);
        // SQLite keeps user_version in the file header for the application's use; raising it
        // leaves tables and rows as they were, so the marks stay readable below.
        db.exec(QStringLiteral("PRAGMA user_version = 99"));
    }
    TDtmJushoroku dm(prompter, QString());
    // An assertion, because the next line takes the first message and needs one to be there.
    ASSERT_EQ(prompter.messages.size(), 1);
    const QString notice = prompter.messages.front().text;
    EXPECT_TRUE(dm.readOnly());
    EXPECT_EQ(dm.nengaRecord().marks(yamada, 2027), (NengaMarks{true, false, false, {}}));
    try {
        dm.nengaRecord().setMark(yamada, 2027, NengaMark::Received, true);
        ADD_FAILURE() << "a write went through";
    } catch (const StoreError &error) {
        EXPECT_EQ(error.message(), notice);
    }
    // The address table refuses as well: deleting an address would have to delete its rows in the
    // record file.
    EXPECT_FALSE(dm.DBTableJushoroku().remove());
    EXPECT_EQ(dm.DBTableJushoroku().recordCount(), 1);
}

// The counts a window keeps in step, tick by tick, are those the record gives.
TEST_F(NengaRecordTest, CountsAfterAChangeAreTheRecordsOwn)
{
    TDtmJushoroku dm(prompter, QString());
    NengaRecord &record = dm.nengaRecord();
    const qint64 a = addPerson(dm, QStringLiteral("阿部"));
    const qint64 b = addPerson(dm, QStringLiteral("伊藤"));
    // The second address has a row throughout, so the totals are never those of the changed
    // address alone.
    record.setMarks(b, 2027, NengaMarks{.sent = true, .received = false, .mourning = false, .memo = {}});
    const NengaMarks none;
    const NengaMarks sent{.sent = true, .received = false, .mourning = false, .memo = {}};
    const NengaMarks received{.sent = false, .received = true, .mourning = false, .memo = {}};
    const NengaMarks both{.sent = true, .received = true, .mourning = false, .memo = {}};
    // Going from sent to this value moves all five counts: sent, and sent without an answer, fall
    // by one, while received, mourning and received without sending rise by one.
    const NengaMarks mourning{.sent = false, .received = true, .mourning = true, .memo = QStringLiteral("喪中")};
    const std::pair<NengaMarks, NengaMarks> changes[] = {
        {none, received}, {received, both}, {both, sent}, {sent, mourning}, {mourning, none}, {none, both},
        {both, both},
    };
    NengaCounts kept = record.counts(2027);
    // With the row of 伊藤 in place, going from received to both raises sent from 1 to 2 and lowers
    // received without sending from 1 to 0, while received stays 1. The last pair changes nothing
    // and must leave the counts alone.
    for (const auto &[before, after] : changes) {
        record.setMarks(a, 2027, before);
        kept = record.counts(2027);
        record.setMarks(a, 2027, after);
        EXPECT_EQ(countsAfterChange(kept, before, after), record.counts(2027));
    }
}
