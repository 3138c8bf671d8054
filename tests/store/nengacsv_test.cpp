/*
 * Checks the CSV export of the nenga record on a small book. Addresses go in through the address
 * table of the data module and marks through its record; the selection applied to that table then
 * decides which addresses the export writes. The bytes are decoded from CP932 for comparison,
 * while two counters tell how many lines were written and how many characters had to be replaced.
 */
#include "store/cp932.h"
#include "store/dtmjushoroku.h"
#include "store/nengacsv.h"
#include "store/recordselection.h"
#include "store/sqlitedb.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

// The posted row stays current, so Counter read after post() is the key under which the marks of
// this address are recorded.
qint64 addPerson(TDtmJushoroku &dm, const char *name, const char *reading, const char *zip, const char *address)
{
    Dataset &t = dm.DBTableJushoroku();
    EXPECT_TRUE(t.append());
    t.setText(u"Simei", QString::fromUtf8(name));
    t.setText(u"Hurigana", QString::fromUtf8(reading));
    t.setText(u"YubinBango", QString::fromUtf8(zip));
    t.setText(u"Jusho1", QString::fromUtf8(address));
    EXPECT_TRUE(t.post());
    return t.integer(u"Counter");
}

} // namespace

// Shown addresses in reading order, their recorded years oldest first; an
// address with nothing recorded gives no line, and one the selection leaves
// out (mourning for the season) none either.
TEST(NengaCsvExport, OneLinePerShownAddressAndRecordedYear)
{
    TestProfile profile;
    ScriptedPrompter prompter;
    TDtmJushoroku dm(prompter, QString());
    const qint64 yamada = addPerson(dm, "山田太郎", "ヤマダタロウ", "100-0001", "東京都千代田区千代田1-1");
    const qint64 aoki = addPerson(dm, "青木花子", "アオキハナコ", "060-0001", "北海道札幌市中央区北一条西");
    addPerson(dm, "井上", "イノウエ", "", "");
    const qint64 ueda = addPerson(dm, "上田", "ウエダ", "", "");
    NengaRecord &record = dm.nengaRecord();
    // This note tests two rules at once: inner quotes are doubled, and the emoji, which CP932
    // lacks, becomes a single question mark although it takes two UTF-16 units.
    record.setMarks(yamada, 2027, {true, true, false, QStringLiteral("\"寒中\"見舞い🎍")});
    record.setMarks(yamada, 2026, {true, false, false, {}});
    record.setMarks(aoki, 2027, {false, true, false, {}});
    // Mourning in 2027 hides 上田 under the default selection, and its 2026 line goes too, because
    // the export follows shown addresses, not single years.
    record.setMarks(ueda, 2027, {false, false, true, {}});
    record.setMarks(ueda, 2026, {true, true, false, {}});
    Selection selection;
    selection.nendo = 2027;
    ASSERT_TRUE(applySelection(dm.DBTableJushoroku(), selection));

    const NengaCsv csv = nengaRecordCsv(dm.database(), dm.DBTableJushoroku());
    const QString expected = QStringLiteral(
        "\"氏名\",\"フリガナ\",\"郵便番号\",\"住所１\",\"住所２\",\"年\",\"出\",\"受\",\"喪\",\"メモ\"\r\n"
        "\"青木花子\",\"アオキハナコ\",\"060-0001\",\"北海道札幌市中央区北一条西\",\"\",\"2027\",\"False\",\"True\",\"False\",\"\"\r\n"
        "\"山田太郎\",\"ヤマダタロウ\",\"100-0001\",\"東京都千代田区千代田1-1\",\"\",\"2026\",\"True\",\"False\",\"False\",\"\"\r\n"
        "\"山田太郎\",\"ヤマダタロウ\",\"100-0001\",\"東京都千代田区千代田1-1\",\"\",\"2027\",\"True\",\"True\",\"False\","
        "\"\"\"寒中\"\"見舞い?\"\r\n");
    EXPECT_EQ(cp932::decode(csv.bytes), expected);
    // One line for 青木 and two for 山田; the heading is not counted.
    EXPECT_EQ(csv.rows, 3);
    EXPECT_EQ(csv.replaced, 1);

    selection.excludeMourning = false;
    ASSERT_TRUE(applySelection(dm.DBTableJushoroku(), selection));
    // 上田 is shown again and brings two recorded years: 3 + 2 = 5.
    EXPECT_EQ(nengaRecordCsv(dm.database(), dm.DBTableJushoroku()).rows, 5);

    // A note another program stored as bytes that are not UTF-8.
    SqliteStatement damage =
        dm.database().prepare(QStringLiteral("UPDATE Nenga.Nenga SET Memo = CAST(X'FF41' AS TEXT) WHERE MasterCounter = ?"));
    damage.bindInt(1, aoki);
    damage.run();
    const NengaCsv damaged = nengaRecordCsv(dm.database(), dm.DBTableJushoroku());
    EXPECT_TRUE(cp932::decode(damaged.bytes).contains(QStringLiteral("\"2027\",\"False\",\"True\",\"False\",\"?A\"\r\n")));
    // One for the emoji in the note of 山田, one for the byte that is not UTF-8.
    EXPECT_EQ(damaged.replaced, 2);
}
