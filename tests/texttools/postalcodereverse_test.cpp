// The postal code from address line 1, on the current record.
#include "addressbookfixture.h"
#include "texttools/postalcodelookup.h"
#include "store/sqlitedb.h"

#include <QFileInfo>

using namespace texttools;
using store::Dataset;
using Answer = store::Prompter::Answer;

namespace {

// The tests compare these texts whole with what the prompter recorded, line break included, so a
// changed wording in the lookup has to be changed here too.
const QString kNotFound = QStringLiteral("郵便番号が見つかりませんでした。");
const QString kReplace = QStringLiteral("すでに郵便番号が入力されています。\n検索結果で置き換えますか？");
const QString kChooseCode =
    QStringLiteral("この住所に当てはまる郵便番号が複数あります。\n入力する郵便番号を選んでください。");
// Asked when the city is known but its town is not, even if just one code can be offered;
// kChooseCode is for a known town with several codes.
const QString kChooseGuess =
    QStringLiteral("この住所の町域は郵便番号の表にありません。\n入力する郵便番号を選んでください。");

// Puts a small postal table behind the data module before the test body runs. A test then adds a
// record, scripts the prompter's choices or answers, calls find() and checks three things: the
// outcome, the texts asked and the state of the record.
class ReverseLookup : public AddressBookTest {
protected:
    ReverseLookup()
    {
        // The first row holds the city's own code, used when no town is given. The two 大通西 rows
        // differ by chome alone: 1 to 19 give 060-0042, 20 to 28 give 064-0820.
        const char *rows[][4] = {
            {"0600000", "北海道", "札幌市中央区", "以下に掲載がない場合"},
            {"0600042", "北海道", "札幌市中央区", "大通西（１～１９丁目）"},
            {"0640820", "北海道", "札幌市中央区", "大通西（２０～２８丁目）"},
            {"1000005", "東京都", "千代田区", "丸の内（次のビルを除く）"},
            // A town without a code for the rest of its town.
            {"0287915", "岩手県", "九戸郡洋野町", "種市第１５地割～第２１地割"},
        };
        store::SqliteStatement insert = dm.database().prepare(QStringLiteral(
            "INSERT INTO \"ZipAddrs\".\"ZipAddrs\" (\"ZipCode\", \"Todohuken\", \"Sikutyoson\", \"Tyoiki\") VALUES (?, ?, ?, ?)"));
        for (const auto &row : rows) {
            // Bound parameters count from 1, the columns of the array from 0.
            for (int i = 0; i < 4; ++i)
                insert.bindText(i + 1, QString::fromUtf8(row[i]));
            insert.run();
            // SQLite refuses new bindings on a statement that has been run until it is reset.
            insert.reset();
        }
    }

    // The shown code is passed apart from the record, in the form of the masked field: "___-____"
    // stands for no code entered.
    LookupOutcome find(const QString &shownCode, AddressSide side = AddressSide::Home)
    {
        return lookUpPostalCode(dm, shownCode, side, prompter, index);
    }

    // GoogleTest makes a new fixture object for each test, so each starts with an unbuilt index,
    // and the constructor's rows are in the table before the first lookup reads it.
    LazyPostalAddressIndex index;
};

struct ReverseCase {
    // Becomes the last part of the test's name, so it must be unique in its list and hold letters,
    // digits or underscores alone.
    const char *label;
    QString line1;
    QString code; // empty: not found
};

class ReverseLookupLines : public ReverseLookup, public ::testing::WithParamInterface<ReverseCase> {};

TEST_P(ReverseLookupLines, WritesTheCodeOfLineOneAndNothingElse)
{
    const ReverseCase &c = GetParam();
    // Line two is filled to show that the lookup neither reads the house number from it nor
    // overwrites it.
    addRecord(QStringLiteral("山田"), {{"Jusho1", c.line1}, {"Jusho2", QStringLiteral("２号棟")}});
    const LookupOutcome outcome = find(QStringLiteral("___-____"));
    if (c.code.isEmpty()) {
        EXPECT_EQ(outcome, LookupOutcome::NotFound);
        EXPECT_EQ(prompter.texts(), QStringList({kNotFound}));
        // A failed search must not open the record for editing, and the code stays null rather
        // than becoming an empty text.
        EXPECT_EQ(addresses().state(), Dataset::State::Browse);
        EXPECT_TRUE(addresses().isNull(u"YubinBango"));
        return;
    }
    EXPECT_EQ(outcome, LookupOutcome::Written);
    EXPECT_TRUE(prompter.messages.empty());
    // The code is left as an unposted change in the open record, so the caller can still post or
    // cancel it.
    EXPECT_EQ(addresses().state(), Dataset::State::Edit);
    EXPECT_EQ(addresses().text(u"YubinBango"), c.code);
    EXPECT_EQ(addresses().text(u"Jusho1"), c.line1);
    EXPECT_EQ(addresses().text(u"Jusho2"), QStringLiteral("２号棟"));
    EXPECT_TRUE(addresses().isNull(u"KaishaYubin"));
    EXPECT_TRUE(storedValue(QStringLiteral("YubinBango")).isNull()); // not posted
}

// In kanjiChome, 二十 is read as 20, the first chome of the second range, which gives 064-0820 and
// not 060-0042. In cityAndHouseNumber the prefecture is missing and a number follows the city,
// which counts as no town, so the city's own 060-0000 is written without a question.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReverseLookupLines,
    ::testing::Values(
        ReverseCase{"marunouchi", QStringLiteral("東京都千代田区丸の内１丁目９番２号"), QStringLiteral("100-0005")},
        ReverseCase{"halfWidthAndSpaces", QStringLiteral("東京都 千代田区 丸の内 1-9-2"), QStringLiteral("100-0005")},
        ReverseCase{"kanjiChome", QStringLiteral("北海道札幌市中央区大通西二十丁目"), QStringLiteral("064-0820")},
        ReverseCase{"cityOnly", QStringLiteral("北海道札幌市中央区"), QStringLiteral("060-0000")},
        ReverseCase{"cityAndHouseNumber", QStringLiteral("札幌市中央区１２３番地"), QStringLiteral("060-0000")},
        ReverseCase{"unknownCity", QStringLiteral("大阪府大阪市北区梅田"), QString()},
        ReverseCase{"empty", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(ReverseLookup, SeveralCodesAreOfferedWithTheirPlaces)
{
    // With no chome after the town both ranges fit, so the lookup has to ask.
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("北海道札幌市中央区大通西")}});
    // Choices count from 0: this takes the second place offered, 064-0820.
    prompter.choices = {1};
    EXPECT_EQ(find(QStringLiteral("___-____")), LookupOutcome::Written);
    EXPECT_EQ(prompter.texts(), QStringList({kChooseCode}));
    // Each entry is the code, a full-width space and the place; the chome range of the row is left
    // out.
    EXPECT_EQ(prompter.offeredLists, QList<QStringList>({{QStringLiteral("060-0042　北海道札幌市中央区大通西"),
                                                          QStringLiteral("064-0820　北海道札幌市中央区大通西")}}));
    EXPECT_EQ(addresses().text(u"YubinBango"), QStringLiteral("064-0820"));

    // Esc: nothing changes.
    ASSERT_TRUE(addresses().post());
    prompter.clear();
    prompter.choices = {std::nullopt};
    EXPECT_EQ(find(QStringLiteral("064-0820")), LookupOutcome::Declined);
    EXPECT_EQ(prompter.texts(), QStringList({kChooseCode}));
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
}

// The city's own code for a town the table does not list is offered, marked,
// and written only when chosen.
TEST_F(ReverseLookup, AnUnknownTownAsksEvenForTheCitysOwnCodeAlone)
{
    // 北１条西 has nothing in common with the towns in the table, so the city's code is the single
    // entry offered.
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("北海道札幌市中央区北１条西２丁目")}});
    prompter.choices = {std::nullopt};
    EXPECT_EQ(find(QStringLiteral("___-____")), LookupOutcome::Declined);
    EXPECT_EQ(prompter.texts(), QStringList({kChooseGuess}));
    EXPECT_EQ(prompter.offeredLists,
              QList<QStringList>({{QStringLiteral("060-0000　北海道札幌市中央区（町域が見つかりません）")}}));
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
    EXPECT_TRUE(addresses().isNull(u"YubinBango"));

    // Declining left the record as it was, so the same search can run again on it; clearing drops
    // the first question from the recorded texts.
    prompter.clear();
    prompter.choices = {0};
    EXPECT_EQ(find(QStringLiteral("___-____")), LookupOutcome::Written);
    EXPECT_EQ(addresses().text(u"YubinBango"), QStringLiteral("060-0000"));
}

TEST_F(ReverseLookup, AnUnknownTownOffersTheNearestTownsAfterTheCitysCode)
{
    // 大通東 is not in the table, but 大通西 begins the same way. Both of its rows are offered, although
    // chome 1 lies in the first range alone: the number does not narrow a guess.
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("北海道札幌市中央区大通東１丁目")}});
    prompter.choices = {2};
    EXPECT_EQ(find(QStringLiteral("___-____")), LookupOutcome::Written);
    EXPECT_EQ(prompter.texts(), QStringList({kChooseGuess}));
    // The city's code comes first and is the one entry with the mark, so choice 2 is the second
    // 大通西 row.
    EXPECT_EQ(prompter.offeredLists,
              QList<QStringList>({{QStringLiteral("060-0000　北海道札幌市中央区（町域が見つかりません）"),
                                   QStringLiteral("060-0042　北海道札幌市中央区大通西"),
                                   QStringLiteral("064-0820　北海道札幌市中央区大通西")}}));
    EXPECT_EQ(addresses().text(u"YubinBango"), QStringLiteral("064-0820"));
}

TEST_F(ReverseLookup, AnUnknownTownWithNothingToOfferIsSaid)
{
    // This city's single row is for 種市: there is no row for its other towns, hence no city code,
    // and 大野 resembles nothing listed. The outcome is NotFound as for an unknown city, but the
    // text names the town as what is missing.
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("岩手県九戸郡洋野町大野１")}});
    EXPECT_EQ(find(QStringLiteral("___-____")), LookupOutcome::NotFound);
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("町域が見つかりませんでした。")}));
    EXPECT_TRUE(prompter.offeredLists.isEmpty());
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
    EXPECT_TRUE(addresses().isNull(u"YubinBango"));
}

struct EnteredCodeCase {
    const char *label;
    QString shown;
    // Where no question is expected this is No, so a question asked by mistake would end in
    // Declined and fail the test.
    Answer answer;
    bool asks;
    bool replaces;
};

// Each case runs once for the home and once for the work address, ten tests in all.
class EnteredCode : public ReverseLookup,
                    public ::testing::WithParamInterface<std::tuple<EnteredCodeCase, AddressSide>> {};

TEST_P(EnteredCode, AsksOnlyBeforeReplacingAnotherCode)
{
    const auto &[c, side] = GetParam();
    const AddressLineColumns columns = addressLineColumns(side);
    // The record is filled by literal column names but read back through addressLineColumns(), so
    // a side mapped to the wrong columns shows up as a failure.
    addRecord(QStringLiteral("山田"), {{side == AddressSide::Home ? "Jusho1" : "KaishaJusho1",
                                      QStringLiteral("東京都千代田区丸の内２丁目")},
                                     {side == AddressSide::Home ? "YubinBango" : "KaishaYubin", c.shown}});
    prompter.answers = {c.answer};

    const LookupOutcome outcome = find(c.shown, side);

    EXPECT_EQ(prompter.texts(), c.asks ? QStringList({kReplace}) : QStringList());
    if (c.replaces) {
        EXPECT_EQ(outcome, LookupOutcome::Written);
        EXPECT_EQ(addresses().text(columns.postalCode), QStringLiteral("100-0005"));
        // This holds for theSame as well: writing 100-0005 over itself still counts as Written and
        // opens the record.
        EXPECT_EQ(addresses().state(), Dataset::State::Edit);
    } else {
        EXPECT_EQ(outcome, LookupOutcome::Declined);
        EXPECT_EQ(addresses().text(columns.postalCode), c.shown);
        EXPECT_EQ(addresses().state(), Dataset::State::Browse);
    }
}

// A code typed in part, such as "10_-____", counts as another code and is asked about; a mask with
// no digits does not.
INSTANTIATE_TEST_SUITE_P(
    Codes, EnteredCode,
    ::testing::Combine(
        ::testing::Values(EnteredCodeCase{"none", QStringLiteral("___-____"), Answer::No, false, true},
                          EnteredCodeCase{"theSame", QStringLiteral("100-0005"), Answer::No, false, true},
                          EnteredCodeCase{"otherYes", QStringLiteral("100-0001"), Answer::Yes, true, true},
                          EnteredCodeCase{"otherNo", QStringLiteral("100-0001"), Answer::No, true, false},
                          EnteredCodeCase{"partNo", QStringLiteral("10_-____"), Answer::No, true, false}),
        ::testing::Values(AddressSide::Home, AddressSide::Work)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).label)
               + (std::get<1>(info.param) == AddressSide::Home ? "Home" : "Work");
    });

TEST_F(ReverseLookup, TheTableIsReadOnceOnFirstUse)
{
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("東京都千代田区丸の内")}});
    // Creating the index reads nothing; the first lookup builds it.
    EXPECT_FALSE(index.isBuilt());
    EXPECT_EQ(find(QStringLiteral("___-____")), LookupOutcome::Written);
    EXPECT_TRUE(index.isBuilt());
    // get() returns a reference, so its address can be compared after a second lookup to see that
    // the same index object is still in use.
    const PostalAddressIndex *built = &index.get(dm.database());
    EXPECT_EQ(find(QStringLiteral("100-0005")), LookupOutcome::Written);
    EXPECT_EQ(&index.get(dm.database()), built);
}

TEST_F(ReverseLookup, AnIndexPreparedOnTheSideIsTheOneSearched)
{
    const QString file = dm.paths().databaseDir + QStringLiteral("/ZipAddrs.db");
    // Read wholly through its own connection: the one given here has no table at all.
    LazyPostalAddressIndex prepared;
    prepared.prepare(file);
    EXPECT_TRUE(prepared.isPreparing());
    // This database has no postal table to read, so a match can come from the prepared index
    // alone.
    store::SqliteDb noTable(QStringLiteral(":memory:"));
    // Nothing waits between prepare() and here, so get() itself has to see the reading through
    // before it searches.
    const QList<PostalMatch> found = prepared.get(noTable).find(QStringLiteral("東京都千代田区丸の内１丁目"));
    ASSERT_EQ(found.size(), 1);
    // The index gives the seven digits as stored; the hyphen appears in the code written to the
    // record.
    EXPECT_EQ(found.front().zipCode, QStringLiteral("1000005"));
    EXPECT_TRUE(prepared.isBuilt());

    // The search of the record goes through it the same way.
    index.prepare(file);
    // Chome 21 falls in the range 20 to 28, hence 064-0820.
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("北海道札幌市中央区大通西２１丁目")}});
    EXPECT_EQ(find(QStringLiteral("___-____")), LookupOutcome::Written);
    EXPECT_EQ(addresses().text(u"YubinBango"), QStringLiteral("064-0820"));
}

TEST_F(ReverseLookup, NothingIsPreparedFromAMissingFileAndNoFileIsMade)
{
    const QString file = dm.paths().databaseDir + QStringLiteral("/elsewhere.db");
    index.prepare(file);
    EXPECT_FALSE(index.isPreparing());
    // SQLite by default creates a missing file when it opens one, so prepare() must not open this
    // path.
    EXPECT_FALSE(QFileInfo::exists(file));
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("東京都千代田区丸の内")}});
    // With nothing prepared, the index is built from the data module's own connection and the
    // lookup still succeeds.
    EXPECT_EQ(find(QStringLiteral("___-____")), LookupOutcome::Written);
}

class EmptyPostalTable : public AddressBookTest {};

TEST_F(EmptyPostalTable, SaysTheTableIsEmpty)
{
    LazyPostalAddressIndex index;
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("東京都千代田区丸の内")}});
    EXPECT_EQ(lookUpPostalCode(dm, QStringLiteral("___-____"), AddressSide::Home, prompter, index),
              LookupOutcome::NotFound);
    // The outcome is the same NotFound as for an unknown address; the text alone tells the user
    // that the table has no rows.
    EXPECT_EQ(prompter.texts(), QStringList({postalTableEmptyMessage()}));
}

// A table replaced while the program runs is read anew once the index is reset.
TEST_F(EmptyPostalTable, AResetIndexReadsTheTableAgain)
{
    LazyPostalAddressIndex index;
    addRecord(QStringLiteral("山田"), {{"Jusho1", QStringLiteral("東京都千代田区丸の内")}});
    // An index built from an empty table counts as built: after the insert below it still reports
    // 0 places.
    EXPECT_EQ(index.get(dm.database()).placeCount(), 0);
    store::SqliteStatement insert = dm.database().prepare(QStringLiteral(
        "INSERT INTO \"ZipAddrs\".\"ZipAddrs\" (\"ZipCode\", \"Todohuken\", \"Sikutyoson\", \"Tyoiki\") "
        "VALUES ('1000005', '東京都', '千代田区', '丸の内')"));
    insert.run();
    EXPECT_EQ(index.get(dm.database()).placeCount(), 0);
    // The reset must follow the insert, since the next use reads the table again and keeps what it
    // finds then.
    index.reset();
    EXPECT_EQ(lookUpPostalCode(dm, QStringLiteral("___-____"), AddressSide::Home, prompter, index),
              LookupOutcome::Written);
    EXPECT_EQ(addresses().text(u"YubinBango"), QStringLiteral("100-0005"));
}

} // namespace
