/*
 * Checks which addresses a selection lets through when it depends on the nenga record. The fixture
 * fills a book from one table of people, and a second table pairs selections with the names
 * expected. Each selection is applied to the module's own address table and to a separate cursor
 * on the same database, and both must agree. Marks live outside the address table, so a change to
 * them shows only after the rows are filtered again.
 */
#include "store/addresslayouts.h"
#include "store/dtmjushoroku.h"
#include "store/nengaselection.h"
#include "store/recordselection.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

// One address with its marks for two seasons; empty marks mean that nothing is recorded for that
// year.
struct Person {
    const char *name;
    bool dispData;
    NengaMarks season;   // 2027
    NengaMarks lastYear; // 2026
};

// A small book: every combination the selections tell apart, and marks of the
// year before that must not count for the season.
const Person kBook[] = {
    {"青木", true, {}, {}},
    {"井上", true, {true, false, false, {}}, {}},                      // sent, nothing came
    {"上田", true, {true, true, false, {}}, {}},                       // exchanged
    {"江藤", true, {false, true, false, {}}, {}},                      // came, not answered
    {"大野", true, {false, false, true, {}}, {}},                      // in mourning
    {"加藤", true, {false, true, true, {}}, {}},                       // mourning notice and a card
    {"木村", true, {}, {false, false, true, {}}},                      // mourning last year only
    {"工藤", false, {false, false, true, {}}, {}},                     // hidden, in mourning
    {"小池", true, {false, false, false, QStringLiteral("転居")}, {}}, // a note only
};

// The names are expected in the order the address table shows them, which here is the order of
// kBook.
struct SelectionCase {
    const char *what;
    Selection selection;
    QStringList names;
};

QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QString::fromUtf8(name);
    return result;
}

using store::NengaCondition;

// The defaults describe the usual case, the 2027 season with hidden rows left out, so a case names
// only what differs.
Selection with(bool excludeMourning, NengaCondition condition, int nendo = 2027, bool dispDataOnly = true)
{
    Selection s;
    s.dispDataOnly = dispDataOnly;
    s.excludeMourning = excludeMourning;
    s.nengaCondition = condition;
    s.nendo = nendo;
    return s;
}

const std::vector<SelectionCase> &cases()
{
    // 加藤 sent nothing but received a card, so it needs a reply until mourning is excluded. For
    // 2026 the mourning mark of 木村 counts and those of 大野 and 加藤 do not. Season 0 switches off
    // both record conditions, so all eight displayed names pass. In the last case 工藤 gets past the
    // display filter but is dropped for mourning, which makes the result equal to the first.
    static const std::vector<SelectionCase> list = {
        {"喪中を除く", with(true, NengaCondition::Any),
         names({"青木", "井上", "上田", "江藤", "木村", "小池"})},
        {"without 喪中を除く", with(false, NengaCondition::Any),
         names({"青木", "井上", "上田", "江藤", "大野", "加藤", "木村", "小池"})},
        {"返信が必要", with(false, NengaCondition::ReplyNeeded), names({"江藤", "加藤"})},
        {"返信が必要 and 喪中を除く", with(true, NengaCondition::ReplyNeeded), names({"江藤"})},
        {"出したが届いていない", with(true, NengaCondition::SentNotReceived), names({"井上"})},
        {"last year's season", with(true, NengaCondition::Any, 2026),
         names({"青木", "井上", "上田", "江藤", "大野", "加藤", "小池"})},
        {"no season: the record is not asked", with(true, NengaCondition::ReplyNeeded, 0),
         names({"青木", "井上", "上田", "江藤", "大野", "加藤", "木村", "小池"})},
        {"hidden rows too", with(true, NengaCondition::Any, 2027, false),
         names({"青木", "井上", "上田", "江藤", "木村", "小池"})},
    };
    return list;
}

// Reads by row index, so the current row of the dataset is not moved.
QStringList namesOf(Dataset &addresses)
{
    QStringList result;
    const int column = addresses.layout().columnIndex(u"Simei");
    for (int i = 0; i < addresses.recordCount(); ++i)
        result << addresses.valueAt(i, column).toString();
    return result;
}

class NengaSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dataset &addresses = dm.DBTableJushoroku();
        for (const Person &p : kBook) {
            ASSERT_TRUE(addresses.append());
            addresses.setText(u"Simei", QString::fromUtf8(p.name));
            ASSERT_TRUE(addresses.post());
            // The key is read while the posted row is still current; hiding the row below would
            // move the dataset to another one.
            const qint64 counter = addresses.integer(u"Counter");
            dm.nengaRecord().setMarks(counter, 2027, p.season);
            dm.nengaRecord().setMarks(counter, 2026, p.lastYear);
            // New addresses are displayed by default, so a hidden one takes a second edit. It
            // comes last because the row drops out of the shown rows once it is posted.
            if (!p.dispData) {
                ASSERT_TRUE(addresses.edit());
                addresses.setBoolean(u"IsDispData", false);
                ASSERT_TRUE(addresses.post());
            }
        }
    }

    // Declaration order matters: the module is built last, from the profile and the prompter, and
    // destroyed first.
    TestProfile profile;
    ScriptedPrompter prompter;
    TDtmJushoroku dm{prompter, QString()};
};

} // namespace

TEST_F(NengaSelection, DefaultsLeaveOutMourningOnly)
{
    const Selection defaults;
    EXPECT_TRUE(defaults.excludeMourning);
    EXPECT_EQ(defaults.nengaCondition, NengaCondition::Any);
    // The season is a bound value, never part of the statement.
    const std::vector<RowIdCondition> conditions = nengaConditions(with(true, NengaCondition::ReplyNeeded, 2027));
    // One condition for mourning and one for the reply, each with the season as its single
    // parameter.
    ASSERT_EQ(conditions.size(), 2u);
    for (const RowIdCondition &c : conditions) {
        EXPECT_FALSE(c.idsSql.contains(QStringLiteral("2027")));
        EXPECT_EQ(c.parameters, std::vector<QVariant>({QVariant(2027)}));
    }
}

// The address table in reading order (held in memory) and a cursor over it in
// stored order (filtered by SQL) pass the same rows.
TEST_F(NengaSelection, CountAndListFollowTheRecordForTheSeason)
{
    // A second dataset on the module's own connection, with the same layout but without the
    // reading order.
    Dataset plain(dm.database(), jushoLayout(), jushoLayout().name);
    plain.open();
    for (const SelectionCase &c : cases()) {
        Dataset &addresses = dm.DBTableJushoroku();
        ASSERT_TRUE(applySelection(addresses, c.selection)) << c.what;
        EXPECT_EQ(addresses.recordCount(), c.names.size()) << c.what;
        QStringList inOrder = namesOf(addresses);
        EXPECT_EQ(inOrder, c.names) << c.what;

        ASSERT_TRUE(applySelection(plain, c.selection)) << c.what;
        QStringList stored = namesOf(plain);
        // The two datasets may order rows differently, so both lists are sorted and only their
        // contents are compared.
        stored.sort();
        inOrder.sort();
        EXPECT_EQ(stored, inOrder) << c.what;
    }
    EXPECT_TRUE(prompter.messages.empty());
}

// A mark set while the selection is on: reading the rows again follows it,
// and the current row stays where it still passes.
TEST_F(NengaSelection, RefilterFollowsANewMark)
{
    Dataset &addresses = dm.DBTableJushoroku();
    ASSERT_TRUE(applySelection(addresses, with(true, NengaCondition::Any)));
    // Rows 0 to 2 are 青木, 井上 and 上田, so the row to be kept is 上田.
    ASSERT_TRUE(addresses.moveTo(2));
    const qint64 current = addresses.integer(u"Counter");
    ASSERT_TRUE(addresses.moveTo(0));
    const qint64 aoki = addresses.integer(u"Counter");
    ASSERT_TRUE(addresses.moveTo(2));
    dm.nengaRecord().setMark(aoki, 2027, NengaMark::Mourning, true);
    // The mark alone does not touch the shown rows. After this call 青木 is gone and 上田 has moved
    // from index 2 to 1, yet it is still the current row.
    ASSERT_TRUE(addresses.refilter());
    EXPECT_EQ(namesOf(addresses), names({"井上", "上田", "江藤", "木村", "小池"}));
    EXPECT_EQ(addresses.integer(u"Counter"), current);
}
