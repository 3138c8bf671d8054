#include "addressbookfixture.h"
#include "texttools/postalcodelookup.h"

using namespace texttools;
using store::Dataset;
using Answer = store::Prompter::Answer;

namespace {

// Compared in full with what the prompter recorded, so a change of wording in the lookup has to be
// made here too.
const QString kNotFound = QStringLiteral("住所が見つかりませんでした。");
const QString kReplace = QStringLiteral("すでに住所が入力されています。\n検索結果で置き換えますか？");
const QString kChoosePlace = QStringLiteral("この郵便番号には複数の地域があります。\n入力する住所を選んでください。");

class PostalCodeLookup : public AddressBookTest {
protected:
    // Runs before each test body and after the base fixture has been built, whose database it
    // fills.
    PostalCodeLookup()
    {
        // 0600000 is held by two rows of different places, 1000005 by two rows of one place.
        addZipRow(QStringLiteral("1000001"), QStringLiteral("東京都"), QStringLiteral("千代田区"), QStringLiteral("千代田"));
        // The town text says that the place is not listed. The lookup must drop it, so this row
        // reads 北海道札幌市中央区 and differs from the next one, which keeps its town.
        addZipRow(QStringLiteral("0600000"), QStringLiteral("北海道"), QStringLiteral("札幌市中央区"),
                  QStringLiteral("以下に掲載がない場合"));
        addZipRow(QStringLiteral("0600000"), QStringLiteral("北海道"), QStringLiteral("札幌市中央区"), QStringLiteral("二番目"));
        // A row whose code really contains underscores. Were the code used as a LIKE pattern,
        // 10000__ would match 1000001 and 1000005 as well, and the lookup would ask which place is
        // meant.
        addZipRow(QStringLiteral("10000__"), QStringLiteral("不正"), QStringLiteral("不正"), QStringLiteral("不正"));
        // The remark in brackets is not part of the address: both rows shorten to 丸の内, so they
        // count as one place and no question is asked.
        addZipRow(QStringLiteral("1000005"), QStringLiteral("東京都"), QStringLiteral("千代田区"),
                  QStringLiteral("丸の内（次のビルを除く）"));
        addZipRow(QStringLiteral("1000005"), QStringLiteral("東京都"), QStringLiteral("千代田区"), QStringLiteral("丸の内（その他）"));
    }

    void addZipRow(const QString &code, const QString &prefecture, const QString &city, const QString &town)
    {
        // Schema and table share a name, so the first ZipAddrs is the database within the
        // connection and the second its table.
        store::SqliteStatement insert = dm.database().prepare(QStringLiteral(
            "INSERT INTO \"ZipAddrs\".\"ZipAddrs\" (\"ZipCode\", \"Todohuken\", \"Sikutyoson\", \"Tyoiki\") VALUES (?, ?, ?, ?)"));
        // SQLite numbers bound parameters from 1.
        insert.bindText(1, code);
        insert.bindText(2, prefecture);
        insert.bindText(3, city);
        insert.bindText(4, town);
        insert.run();
    }
};

TEST(ZipCodeFromShownText, RemovesHyphensAndNothingElse)
{
    EXPECT_EQ(zipCodeFromShownText(QStringLiteral("100-0001")), QStringLiteral("1000001"));
    EXPECT_EQ(zipCodeFromShownText(QStringLiteral("100-00__")), QStringLiteral("10000__"));
    // Blanks survive, which is why the notTrimmed case below finds nothing although the digits are
    // those of a real row.
    EXPECT_EQ(zipCodeFromShownText(QStringLiteral(" 10-0-001 ")), QStringLiteral(" 100001 "));
    EXPECT_EQ(zipCodeFromShownText(QStringLiteral("___-____")), QStringLiteral("_______"));
}

// A row expects either an address or, with expected left empty, the not-found message and an
// untouched record.
struct SearchCase {
    const char *label;
    QString shown;
    QString expected; // empty: not found
    bool asks = false; // several places: the first line of the list is taken
};

class PostalCodeSearch : public PostalCodeLookup, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PostalCodeSearch, FindsThePlacesOfExactlyThatCode)
{
    const SearchCase &c = GetParam();
    // The record gets the code as shown, hyphen included, so the test can tell that the lookup did
    // not write its searched form back.
    addRecord(QStringLiteral("山田"), {{"Jusho2", QStringLiteral("1-2-3")}, {"YubinBango", c.shown}});
    const LookupOutcome outcome = lookUpAddress(dm, c.shown, AddressSide::Home, prompter);
    if (c.expected.isEmpty()) {
        EXPECT_EQ(outcome, LookupOutcome::NotFound);
        EXPECT_EQ(prompter.texts(), QStringList({kNotFound}));
        // A search without result must not begin editing, since that alone would change the
        // record.
        EXPECT_EQ(addresses().state(), Dataset::State::Browse);
        EXPECT_TRUE(addresses().isNull(u"Jusho1"));
    } else {
        EXPECT_EQ(outcome, LookupOutcome::Written);
        EXPECT_EQ(prompter.texts(), c.asks ? QStringList({kChoosePlace}) : QStringList());
        EXPECT_EQ(addresses().state(), Dataset::State::Edit);
        EXPECT_EQ(addresses().text(u"Jusho1"), c.expected);
        // Line 2 and the code as typed stay; the workplace is not touched.
        EXPECT_EQ(addresses().text(u"Jusho2"), QStringLiteral("1-2-3"));
        EXPECT_EQ(addresses().text(u"YubinBango"), c.shown);
        EXPECT_TRUE(addresses().isNull(u"KaishaJusho1"));
        EXPECT_TRUE(storedValue(QStringLiteral("Jusho1")).isNull()); // not posted
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PostalCodeSearch,
    ::testing::Values(SearchCase{"hyphenRemoved", QStringLiteral("100-0001"), QStringLiteral("東京都千代田区千代田")},
                      SearchCase{"severalPlaces", QStringLiteral("060-0000"), QStringLiteral("北海道札幌市中央区"), true},
                      SearchCase{"severalRowsOnePlace", QStringLiteral("100-0005"), QStringLiteral("東京都千代田区丸の内")},
                      SearchCase{"unknown", QStringLiteral("999-9999"), QString()},
                      // Underscores are searched as they are, and no real code holds them.
                      SearchCase{"incomplete", QStringLiteral("100-00__"), QStringLiteral("不正不正不正")},
                      SearchCase{"incompleteWithoutSuchRow", QStringLiteral("100-000_"), QString()},
                      SearchCase{"notTrimmed", QStringLiteral(" 100-0001"), QString()},
                      SearchCase{"empty", QStringLiteral("___-____"), QString()}),
    [](const auto &info) { return std::string(info.param.label); });

struct ExistingLineCase {
    const char *label;
    QString line1;
    // No in the rows where no question is expected: if the lookup asked after all, it would be
    // declined and the outcome would give it away.
    Answer answer;
    bool asks;
    bool replaces;
};

class ExistingLine : public PostalCodeLookup,
                     public ::testing::WithParamInterface<std::tuple<ExistingLineCase, AddressSide>> {};

// Spaces and tabs count as blank, but ideographic spaces count as content and bring up the
// question. QString::trimmed() strips U+3000 too, so a check built on it would fail the
// ideographic rows.
TEST_P(ExistingLine, AsksOnlyWhenLineOneHoldsMoreThanBlanks)
{
    const auto &[c, side] = GetParam();
    const QStringView line1 = addressLineColumns(side).line1;
    addRecord(QStringLiteral("山田"), {{side == AddressSide::Home ? "Jusho1" : "KaishaJusho1", c.line1}});
    prompter.answers = {c.answer};

    const LookupOutcome outcome = lookUpAddress(dm, QStringLiteral("100-0001"), side, prompter);

    EXPECT_EQ(prompter.texts(), c.asks ? QStringList({kReplace}) : QStringList());
    if (c.replaces) {
        EXPECT_EQ(outcome, LookupOutcome::Written);
        EXPECT_EQ(addresses().text(line1), QStringLiteral("東京都千代田区千代田"));
        EXPECT_EQ(addresses().state(), Dataset::State::Edit);
    } else {
        // Not even editing begins: the update date stays unset.
        EXPECT_EQ(outcome, LookupOutcome::Declined);
        // Compared with its surrounding blanks, so a line that was merely trimmed would fail as
        // well.
        EXPECT_EQ(addresses().text(line1), c.line1);
        EXPECT_EQ(addresses().state(), Dataset::State::Browse);
        EXPECT_TRUE(addresses().isNull(u"Kosinbi"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExistingLine,
    ::testing::Combine(
        ::testing::Values(ExistingLineCase{"empty", QString(), Answer::No, false, true},
                          ExistingLineCase{"halfWidthSpaces", QStringLiteral("   "), Answer::No, false, true},
                          ExistingLineCase{"tabAndSpaces", QStringLiteral("\t \t"), Answer::No, false, true},
                          ExistingLineCase{"ideographicSpacesYes", QStringLiteral("\u3000\u3000"), Answer::Yes, true, true},
                          ExistingLineCase{"ideographicSpacesNo", QStringLiteral("\u3000\u3000"), Answer::No, true, false},
                          ExistingLineCase{"addressYes", QStringLiteral(" 大阪府 "), Answer::Yes, true, true},
                          ExistingLineCase{"addressNo", QStringLiteral(" 大阪府 "), Answer::No, true, false}),
        ::testing::Values(AddressSide::Home, AddressSide::Work)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).label)
               + (std::get<1>(info.param) == AddressSide::Home ? "Home" : "Work");
    });

TEST_F(PostalCodeLookup, SeveralPlacesAreOfferedInTableOrderBeforeTheReplaceQuestion)
{
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("元の住所")}});
    prompter.choices = {1};
    prompter.answers = {Answer::Yes};
    EXPECT_EQ(lookUpAddress(dm, QStringLiteral("060-0000"), AddressSide::Home, prompter), LookupOutcome::Written);
    // One list with two lines is expected: the first without its placeholder town, the second with
    // its town.
    EXPECT_EQ(prompter.offeredLists,
              QList<QStringList>({{QStringLiteral("北海道札幌市中央区"), QStringLiteral("北海道札幌市中央区二番目")}}));
    EXPECT_EQ(prompter.texts(), QStringList({kChoosePlace, kReplace}));
    EXPECT_EQ(addresses().text(u"Jusho1"), QStringLiteral("北海道札幌市中央区二番目"));
}

TEST_F(PostalCodeLookup, ChoosingNoPlaceChangesNothing)
{
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("元の住所")}});
    // No value stands for leaving the list without a choice.
    prompter.choices = {std::nullopt};
    EXPECT_EQ(lookUpAddress(dm, QStringLiteral("060-0000"), AddressSide::Home, prompter), LookupOutcome::Declined);
    EXPECT_EQ(prompter.texts(), QStringList({kChoosePlace})); // not asked to replace
    EXPECT_EQ(addresses().text(u"Jusho1"), QStringLiteral("元の住所"));
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
}

TEST_F(PostalCodeLookup, NoFromAPendingEditKeepsEditing)
{
    addRecord(QStringLiteral("山田"));
    // Editing is already under way with unsaved text when the question comes. Declining must
    // neither cancel nor post it, so both the state and the typed text have to survive.
    ASSERT_TRUE(addresses().edit());
    addresses().setText(u"KaishaJusho1", QStringLiteral("入力中"));
    prompter.answers = {Answer::No};
    EXPECT_EQ(lookUpAddress(dm, QStringLiteral("100-0001"), AddressSide::Work, prompter), LookupOutcome::Declined);
    EXPECT_EQ(addresses().state(), Dataset::State::Edit);
    EXPECT_EQ(addresses().text(u"KaishaJusho1"), QStringLiteral("入力中"));
}

// The parameter picks the kind of emptiness: true hides a record behind a filter, false leaves the
// table without any.
class NoRecordShown : public PostalCodeLookup, public ::testing::WithParamInterface<bool> {
protected:
    // Either the table is empty or the selection hides its only record.
    void setUpTable()
    {
        if (!GetParam())
            return;
        addRecord(QStringLiteral("隠れた人"), {{"Jusho1", QStringLiteral("元の住所")}});
        ASSERT_TRUE(addresses().setFilter(QStringLiteral("([IsInsatu] = True)"), true));
    }
};

TEST_P(NoRecordShown, AFoundAddressBeginsANewRecord)
{
    setUpTable();
    // Both variants must look the same to the lookup, whatever the table holds underneath.
    ASSERT_EQ(addresses().recordCount(), 0);
    EXPECT_EQ(lookUpAddress(dm, QStringLiteral("100-0001"), AddressSide::Home, prompter), LookupOutcome::Written);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(addresses().state(), Dataset::State::Insert);
    EXPECT_EQ(addresses().text(u"Jusho1"), QStringLiteral("東京都千代田区千代田"));
    EXPECT_EQ(addresses().text(u"Sohusaki"), QStringLiteral("自宅"));
}

TEST_P(NoRecordShown, AnUnknownCodeChangesNothing)
{
    setUpTable();
    EXPECT_EQ(lookUpAddress(dm, QStringLiteral("999-9999"), AddressSide::Home, prompter), LookupOutcome::NotFound);
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
}

INSTANTIATE_TEST_SUITE_P(Tables, NoRecordShown, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "hiddenBySelection" : "emptyTable"); });

TEST_F(PostalCodeLookup, TheLineKeepsWhatFitsItsSixtyBytes)
{
    // 8 + 20 + 40 bytes of source columns for a 60-byte line.
    addZipRow(QStringLiteral("9999999"), QStringLiteral("神奈川県"), QString(10, u'市'), QString(20, u'町'));
    // This row exists in this test only; others rely on 999-9999 being unknown.
    addRecord(QStringLiteral("山田"));
    EXPECT_EQ(lookUpAddress(dm, QStringLiteral("999-9999"), AddressSide::Home, prompter), LookupOutcome::Written);
    // The prefecture and city take 8 + 20 = 28 bytes, which leaves 32 for the town: 16 of its 20
    // characters at 2 bytes each.
    EXPECT_EQ(addresses().text(u"Jusho1"), QStringLiteral("神奈川県") + QString(10, u'市') + QString(16, u'町'));
}

// Derives from the base fixture directly and so skips the constructor that fills the postal code
// table.
class EmptyPostalCodeTable : public AddressBookTest {};

// Nothing could be found in it: the user learns the table is empty, and where a full one comes from.
TEST_F(EmptyPostalCodeTable, SaysTheTableIsEmpty)
{
    addRecord(QStringLiteral("山田"));
    // The outcome is the same as for an unknown code; only the message tells the two apart.
    EXPECT_EQ(lookUpAddress(dm, QStringLiteral("100-0001"), AddressSide::Home, prompter), LookupOutcome::NotFound);
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("郵便番号の表が空です。寄り道で KEN_ALL.CSV から作ってください。")}));
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
}

TEST_F(EmptyPostalCodeTable, TheSearchUsesTheCodeIndex)
{
    // The plan is made for the query text written here, so a change to the query inside the lookup
    // does not reach this test by itself.
    store::SqliteStatement plan = dm.database().prepare(QStringLiteral(
        "EXPLAIN QUERY PLAN SELECT \"Counter\", \"ZipCode\", \"Todohuken\", \"Sikutyoson\", \"Tyoiki\" "
        "FROM \"ZipAddrs\".\"ZipAddrs\" WHERE \"ZipCode\" = ? ORDER BY \"Counter\""));
    QStringList steps;
    // Column 3 of EXPLAIN QUERY PLAN holds the readable description of each step.
    while (plan.step())
        steps << plan.columnText(3);
    EXPECT_TRUE(steps.join(u'\n').contains(QStringLiteral("USING INDEX ZipCodeNdx"))) << steps.join(u'\n').toStdString();
    // A temporary B-tree would mean a separate sort. SQLite keeps index entries with equal keys in
    // rowid order, so ordering by a rowid column after an equality search needs none.
    EXPECT_FALSE(steps.join(u'\n').contains(QStringLiteral("TEMP B-TREE"))) << steps.join(u'\n').toStdString();
}

} // namespace
