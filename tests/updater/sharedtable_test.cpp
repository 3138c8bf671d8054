// The two programs share the postal-code table: what Yorimichi builds in a
// directory, Harunire started on that directory reads.
#include "store/dtmjushoroku.h"
#include "updater/kenallimport.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

TEST(SharedPostalTable, HarunireReadsWhatYorimichiBuilt)
{
    TestProfile profile;
    const QString dir = profile.path(QStringLiteral("book"));
    ScriptedPrompter prompter;
    {
        // Harunire first: it creates its own empty ZipAddrs, which the import replaces.
        store::TDtmJushoroku first(prompter, dir);
        EXPECT_EQ(first.DBTableZipAddrs().recordCount(), 0);
    }
    store::NoProgress progress;
    ASSERT_EQ(
        yorimichi::importKenAll(dir, QStringLiteral(HARUNIRE_SHARED_DATA "/ken_all_sample.csv"), progress, prompter).rows,
        2573);

    store::TDtmJushoroku harunire(prompter, dir);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(harunire.DBTableZipAddrs().recordCount(), 2573);
    store::SqliteStatement query = harunire.database().prepare(QStringLiteral(
        "SELECT Todohuken || Sikutyoson || Tyoiki FROM ZipAddrs.ZipAddrs WHERE ZipCode = ? ORDER BY Counter LIMIT 1"));
    query.bindText(1, QStringLiteral("0600000"));
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.columnText(0), QStringLiteral("北海道札幌市中央区以下に掲載がない場合"));
}
