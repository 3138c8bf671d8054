// The cleaning, the joining and both lookups over every line of the real
// KEN_ALL.CSV of May 2026, imported as Yorimichi imports it.
#include "updater/kenallimport.h"
#include "texttools/postalcodelookup.h"

#include "store/dataset.h"
#include "store/dtmjushoroku.h"
#include "tests/support/scriptedprompter.h"
#include "store/sqlitedb.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

#include <memory>
#include <ostream>

using namespace texttools;
using namespace Qt::Literals::StringLiterals;

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class RealPostalTable : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        store::NoProgress progress;
        ScriptedPrompter noQuestions;
        yorimichi::importKenAll(s_dir->path(), QStringLiteral(HARUNIRE_SHARED_DATA "/KEN_ALL.CSV"), progress,
                                noQuestions);
        store::SqliteDb db(QStringLiteral(":memory:"));
        db.attach(s_dir->filePath(QStringLiteral("ZipAddrs.db")), QStringLiteral("ZipAddrs"));
        s_rows = std::make_unique<std::vector<PostalRow>>(readAllPostalRows(db));
        s_joined = std::make_unique<std::vector<PostalRow>>(joinSplitTownAreas(*s_rows));
    }
    static void TearDownTestSuite()
    {
        s_joined.reset();
        s_rows.reset();
        s_dir.reset();
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<std::vector<PostalRow>> s_rows;
    static inline std::unique_ptr<std::vector<PostalRow>> s_joined;
};

TEST_F(RealPostalTable, JoinsSplitTownAreasAsJapanPostsOwnMergedFileDoes)
{
    ASSERT_EQ(s_rows->size(), 124825u);
    // Japan Post's UTF-8 form of the same month, where split town areas are
    // merged, has 124,511 lines.
    EXPECT_EQ(s_joined->size(), 124511u);
}

TEST_F(RealPostalTable, TheStoredBytesTellAPlainTownNameAsItsTextDoes)
{
    qsizetype plain = 0;
    for (const PostalRow &row : *s_rows) {
        const bool isPlain = isPlainTownName(row.townArea);
        ASSERT_EQ(isPlainTownNameUtf8(row.townArea.toUtf8()), isPlain) << row.townArea.toStdString();
        plain += isPlain;
    }
    // Most rows are; the rest carry notes, lists, ranges and remarks.
    EXPECT_GT(plain, qsizetype(s_rows->size()) * 9 / 10);
    EXPECT_LT(plain, qsizetype(s_rows->size()));
}

TEST_F(RealPostalTable, EveryPlaceReadsAsAnAddress)
{
    const QStringList remarks = {
        u"以下に掲載がない場合"_s, u"がくる場合"_s, u"除く"_s, u"その他"_s, u"階層不明"_s, u"次のビル"_s};
    const QString brackets = u"（）「」〔〕()"_s;
    qsizetype places = 0;
    qsizetype cityOnly = 0;
    for (const PostalRow &row : *s_joined) {
        SCOPED_TRACE(qPrintable(row.zipCode + u' ' + row.townArea));
        ASSERT_FALSE(row.prefecture.isEmpty());
        ASSERT_FALSE(row.city.isEmpty());
        ASSERT_EQ(row.zipCode.size(), 7);
        const QList<TownPlace> townPlacesOfRow = townPlaces(row.city, row.townArea);
        ASSERT_FALSE(townPlacesOfRow.isEmpty());
        for (const TownPlace &place : townPlacesOfRow) {
            ++places;
            if (place.town.isEmpty()) {
                ++cityOnly;
                continue;
            }
            for (QChar c : brackets)
                ASSERT_FALSE(place.town.contains(c)) << place.town.toStdString();
            for (const QString &remark : remarks)
                ASSERT_FALSE(place.town.contains(remark)) << place.town.toStdString();
            ASSERT_FALSE(place.town.contains(u'～')) << place.town.toStdString();
            ASSERT_FALSE(place.town.contains(u'、')) << place.town.toStdString();
            ASSERT_TRUE(place.town != u"一円" || row.city == u"犬上郡多賀町") << place.town.toStdString();
            // Written as stored: a part of the field, or a numbered town of a range in it.
            ASSERT_TRUE(row.townArea.contains(place.town) || place.town.endsWith(u"地割")) << place.town.toStdString();
        }
    }
    // 1,870 codes for the towns not listed; 20 for a city or village whose
    // house numbers follow its name (西海市's 21st is for its town 大島町;
    // 小菅村 and 琴平町 say "６６４番地以降", "４２７番地以降") and 22 for a
    // whole village or town (多賀町's town 一円 is not one).
    EXPECT_EQ(cityOnly, 1870 + 20 + 22);
    EXPECT_GT(places, qsizetype(s_joined->size()));
}

TEST_F(RealPostalTable, EveryPlaceIsFoundFromItsOwnAddress)
{
    const PostalAddressIndex index(*s_joined);
    qsizetype checked = 0;
    for (size_t i = 0; i < s_joined->size(); i += 7) {
        const PostalRow &row = (*s_joined)[i];
        for (const QString &town : cleanTownArea(row.city, row.townArea)) {
            const QString address = row.prefecture + row.city + town;
            const QList<PostalMatch> found = index.find(address);
            const bool hasCode = std::any_of(found.cbegin(), found.cend(),
                                             [&](const PostalMatch &m) { return m.zipCode == row.zipCode; });
            ASSERT_TRUE(hasCode) << address.toStdString() << " " << row.zipCode.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 124511 / 7);
}

// Harunire's own start on a data directory that holds the imported table.
class RealPostalLookup : public RealPostalTable {
protected:
    RealPostalLookup() : dm(prompter, s_dir->path())
    {
        EXPECT_TRUE(dm.DBTableJushoroku().append());
        dm.DBTableJushoroku().setText(u"Simei", u"山田"_s);
    }

    QStringList addressesOf(const char *shownCode)
    {
        return findZipAddresses(dm.database(), zipCodeFromShownText(QString::fromLatin1(shownCode)));
    }

    TestProfile profile;
    ScriptedPrompter prompter;
    store::TDtmJushoroku dm;
};

TEST_F(RealPostalLookup, TroublesomeCodesGiveRealAddresses)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"060-0000", {u"北海道札幌市中央区"_s}},
        {"306-0433", {u"茨城県猿島郡境町"_s}},
        {"100-0301", {u"東京都利島村"_s}},
        {"060-0042", {u"北海道札幌市中央区大通西"_s}},
        {"066-0005", {u"北海道千歳市協和"_s}},
        {"004-0000", {u"北海道札幌市厚別区"_s, u"北海道札幌市清田区"_s}},
        {"100-0005", {u"東京都千代田区丸の内"_s}},
        {"522-0317", {u"滋賀県犬上郡多賀町一円"_s}},
        {"857-2427", {u"長崎県西海市大島町"_s}},
        {"921-8046", {u"石川県金沢市大桑町"_s, u"石川県金沢市三小牛町"_s}},
        {"761-4103", {u"香川県小豆郡土庄町甲"_s, u"香川県小豆郡土庄町乙"_s}},
        // Remarks on the house numbers that follow, never part of the address.
        {"409-0211", {u"山梨県北都留郡小菅村"_s}},
        {"766-0001", {u"香川県仲多度郡琴平町"_s}},
        {"999-9999", {}},
    };
    for (const auto &[code, addresses] : cases)
        EXPECT_EQ(addressesOf(code), addresses) << code;

    const QStringList kasuga = addressesOf("452-0961");
    ASSERT_EQ(kasuga.size(), 66);
    EXPECT_EQ(kasuga.front(), u"愛知県清須市春日明河原"_s);
    EXPECT_EQ(kasuga.back(), u"愛知県清須市春日蓮花寺前"_s);
}

TEST_F(RealPostalLookup, ASharedCodeAsksAndWritesThePlaceChosen)
{
    prompter.choices = {1};
    EXPECT_EQ(lookUpAddress(dm, u"004-0000"_s, AddressSide::Home, prompter), LookupOutcome::Written);
    EXPECT_EQ(prompter.offeredLists, QList<QStringList>({{u"北海道札幌市厚別区"_s, u"北海道札幌市清田区"_s}}));
    EXPECT_EQ(dm.DBTableJushoroku().text(u"Jusho1"), u"北海道札幌市清田区"_s);

    // Esc: nothing changes, and no further question.
    prompter.clear();
    prompter.choices = {std::nullopt};
    EXPECT_EQ(lookUpAddress(dm, u"452-0961"_s, AddressSide::Home, prompter), LookupOutcome::Declined);
    EXPECT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(dm.DBTableJushoroku().text(u"Jusho1"), u"北海道札幌市清田区"_s);
}

TEST_F(RealPostalLookup, TheReverseLookupFindsTheCodeOfLineOne)
{
    LazyPostalAddressIndex index;
    store::Dataset &addresses = dm.DBTableJushoroku();
    const std::pair<QString, QString> cases[] = {
        {u"東京都千代田区丸の内１丁目９番２号"_s, u"100-0005"_s},
        {u"東京都千代田区丸の内一丁目９－２"_s, u"100-0005"_s},
        {u"北海道札幌市中央区大通西２１丁目"_s, u"064-0820"_s},
        {u"北海道 札幌市中央区 大通西3丁目"_s, u"060-0042"_s},
        {u"東京都利島村２４８"_s, u"100-0301"_s},
        {u"岩手県九戸郡洋野町種市第１６地割１２"_s, u"028-7915"_s},
        {u"愛知県清須市春日夢の森１"_s, u"452-0961"_s},
    };
    for (const auto &[line, code] : cases) {
        addresses.setText(u"Jusho1", line);
        addresses.setText(u"YubinBango", QString());
        prompter.clear();
        EXPECT_EQ(lookUpPostalCode(dm, u"___-____"_s, AddressSide::Home, prompter, index), LookupOutcome::Written)
            << line.toStdString();
        EXPECT_EQ(addresses.text(u"YubinBango"), code) << line.toStdString();
        EXPECT_TRUE(prompter.messages.isEmpty()) << line.toStdString();
    }
    EXPECT_TRUE(index.isBuilt());
    // Built row by row from the table, it holds what the joined rows give.
    EXPECT_EQ(index.get(dm.database()).placeCount(), PostalAddressIndex(*s_joined).placeCount());
}

// Addresses as people write them, each from a real business address or one
// the lookup got wrong before, with the code of its town.
TEST_F(RealPostalTable, AddressesAsPeopleWriteThemFindTheirTown)
{
    const PostalAddressIndex index(*s_joined);
    const std::pair<QString, QString> cases[] = {
        {u"北海道苫小牧市字糸井１４１番地"_s, u"0530814"_s},
        {u"栃木県下都賀郡壬生町大字壬生乙３４６２"_s, u"3210215"_s},
        {u"埼玉県さいたま市中央区大字下落合１７１２"_s, u"3380002"_s},
        {u"北海道札幌市中央区北１条西１丁目"_s, u"0600001"_s},
        {u"北海道旭川市四条通１６丁目"_s, u"0700034"_s},
        {u"和歌山県和歌山市7番町19"_s, u"6408156"_s},
        {u"和歌山県串本町串本1234"_s, u"6493503"_s},
        {u"京都府京都市中京区寺町通御池上る上本能寺前町488番地"_s, u"6040925"_s},
        {u"兵庫県宝\uFA10市青葉台１丁目"_s, u"6650014"_s},
        {u"新潟県糸魚川市来海澤１"_s, u"9410032"_s},
        {u"北海道桧山郡江差町朝日町１"_s, u"0430013"_s},
        {u"北海道札幌市東区榮町１"_s, u"0070852"_s},
        {u"京都府宇治市菟道東垣内１"_s, u"6011396"_s},
        {u"北海道函館市石\uFA11町１"_s, u"0410261"_s},
        {u"北海道北見市留邊蘂町旭一区"_s, u"0910029"_s},
        {u"北海道札幌市中央区"_s, u"0600000"_s},
        {u"東京都利島村２４８"_s, u"1000301"_s},
    };
    for (const auto &[line, code] : cases) {
        const PostalSearch found = index.search(line);
        EXPECT_EQ(found.outcome, PostalSearch::Outcome::Found) << line.toStdString();
        ASSERT_EQ(found.matches.size(), 1) << line.toStdString();
        EXPECT_EQ(found.matches.front().zipCode, code) << line.toStdString();
    }
}

// Words after the city that match none of its towns never give the city's
// own code unasked: it is offered, marked, with the towns nearest.
TEST_F(RealPostalTable, TheCitysOwnCodeIsNeverTheSilentAnswerToAnUnknownTown)
{
    const PostalAddressIndex index(*s_joined);
    const PostalSearch unknown = index.search(u"北海道苫小牧市字どこにもない町１"_s);
    EXPECT_EQ(unknown.outcome, PostalSearch::Outcome::TownNotFound);
    ASSERT_FALSE(unknown.matches.isEmpty());
    EXPECT_EQ(unknown.matches.front(), (PostalMatch{u"0530000"_s, u"北海道苫小牧市"_s, true}));

    const PostalSearch near = index.search(u"北海道札幌市中央区北一条中１丁目"_s);
    EXPECT_EQ(near.outcome, PostalSearch::Outcome::TownNotFound);
    ASSERT_GE(near.matches.size(), 2);
    EXPECT_EQ(near.matches.front(), (PostalMatch{u"0600000"_s, u"北海道札幌市中央区"_s, true}));
    EXPECT_TRUE(std::any_of(near.matches.cbegin(), near.matches.cend(),
                            [](const PostalMatch &m) { return m.zipCode == u"0600001"; }));
    EXPECT_LE(near.matches.size(), 7);
}

} // namespace
