// Japan Post's town-area field made into addresses, and the reverse index.
#include "texttools/postaladdressindex.h"
#include "texttools/townarea.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace texttools;
using namespace Qt::Literals::StringLiterals;

// googletest finds PrintTo by argument-dependent lookup. QString lives in the global namespace, so
// this function must stand there too and not in the unnamed namespace below. With it a failed
// comparison shows the text in quotes.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// A null string in towns stands for the city itself: the field names no town, but it still yields
// one place. An empty list would mean no place at all, and no row expects that.
struct TownCase {
    const char *label;
    // The result depends on the city as well as on the field. 境町 goes away in 猿島郡境町 because it is
    // the end of the city's name, while 大島町 stays in 西海市.
    QString city;
    QString townArea;
    QStringList towns;
    // Left out of a row, the list is empty, and the test then demands that no place carries a
    // range. A bracket that merely mentions 丁目 is checked that way.
    QList<ChomeRange> chome = {}; // of every place
};

class TownPlaces : public ::testing::TestWithParam<TownCase> {};

TEST_P(TownPlaces, GiveTheTownsAPersonWrites)
{
    const TownCase &c = GetParam();
    const QList<TownPlace> places = townPlaces(c.city, c.townArea);
    QStringList towns;
    // Were places empty, this loop would check nothing. The comparison of the whole town list
    // after it catches that, along with a wrong order.
    for (const TownPlace &place : places) {
        towns << place.town;
        EXPECT_EQ(place.chome, c.chome) << place.town.toStdString();
    }
    EXPECT_EQ(towns, c.towns);
}

// The lambda turns the label into the test's name. googletest accepts only letters, digits and
// underscores there, and a label may occur only once within one instantiation.
INSTANTIATE_TEST_SUITE_P(
    JapanPostRemarks, TownPlaces,
    ::testing::Values(
        // The city's code for every address the file does not list.
        TownCase{"notListed", u"札幌市中央区"_s, u"以下に掲載がない場合"_s, {QString()}},
        // The house number follows the city's name directly.
        TownCase{"numberAfterCity", u"猿島郡境町"_s, u"境町の次に番地がくる場合"_s, {QString()}},
        TownCase{"numberRangeAfterCity", u"北都留郡小菅村"_s, u"小菅村の次に１～６６３番地がくる場合"_s, {QString()}},
        TownCase{"numberAfterCityWithNote", u"仲多度郡琴平町"_s, u"琴平町の次に１～４２６番地がくる場合（川東）"_s,
                 {QString()}},
        // ... and after a town that is not the city: that town stays.
        TownCase{"numberAfterTown", u"西海市"_s, u"大島町の次に番地がくる場合"_s, {u"大島町"_s}},
        // One code for the whole village.
        TownCase{"wholeVillage", u"利島村"_s, u"利島村一円"_s, {QString()}},
        TownCase{"wholeVillageInDistrict", u"南都留郡鳴沢村"_s, u"鳴沢村一円"_s, {QString()}},
        TownCase{"townCalledIchien", u"犬上郡多賀町"_s, u"一円"_s, {u"一円"_s}},
        TownCase{"ichienOfAnotherPlace", u"犬上郡多賀町"_s, u"多賀一円"_s, {u"多賀一円"_s}}),
    [](const auto &info) { return std::string(info.param.label); });

// Ranges are inclusive pairs: １～１９丁目 gives {1, 19}, a single ８丁目 gives {8, 8}, and the list １、２丁目
// stays two pairs and is not merged into {1, 2}. Where 番地 numbers follow the 丁目, as in
// ２丁目６５１、６６２番地, no range is expected, so such a place is not tied to a 丁目.
INSTANTIATE_TEST_SUITE_P(
    Brackets, TownPlaces,
    ::testing::Values(
        TownCase{"chomeRange", u"札幌市中央区"_s, u"大通西（１～１９丁目）"_s, {u"大通西"_s}, {{1, 19}}},
        TownCase{"oneChome", u"札幌市中央区"_s, u"南三十条西（８丁目）"_s, {u"南三十条西"_s}, {{8, 8}}},
        TownCase{"chomeList", u"目黒区"_s, u"自由が丘（１、２丁目）"_s, {u"自由が丘"_s}, {{1, 1}, {2, 2}}},
        TownCase{"chomeWithBanchi", u"函館市"_s, u"大江（２丁目６５１、６６２番地）"_s, {u"大江"_s}},
        TownCase{"justTheWordChome", u"根室市"_s, u"姉別（丁目）"_s, {u"姉別"_s}},
        TownCase{"buildingsExcepted", u"千代田区"_s, u"丸の内（次のビルを除く）"_s, {u"丸の内"_s}},
        TownCase{"buildingFloor", u"千代田区"_s, u"丸の内ＪＰタワー（地階・階層不明）"_s, {u"丸の内ＪＰタワー"_s}},
        TownCase{"theRest", u"旭川市"_s, u"常盤（その他）"_s, {u"常盤"_s}},
        TownCase{"nestedQuote", u"岩手郡葛巻町"_s, u"葛巻（第４０地割「５７番地１２５、１７６を除く」～第４５地割）"_s,
                 {u"葛巻"_s}},
        // The first line of three, as the table cuts it.
        TownCase{"leftOpen", u"千歳市"_s, u"協和（８８－２、２７１－１０、３４３－２"_s, {u"協和"_s}},
        // A later line alone is nothing but note.
        TownCase{"restOfANote", u"渋谷区"_s, u"階層不明）"_s, {QString()}},
        TownCase{"noBracketAtAll", u"清須市"_s, u"春日夢の森"_s, {u"春日夢の森"_s}}),
    [](const auto &info) { return std::string(info.param.label); });

// A range of 地割 is written out town by town: ６４～６６ gives three names, and 第８～第１０ gives three with
// 第 kept and the digits full-width. The bracket after the last town of a list is dropped without
// touching the towns before it.
INSTANTIATE_TEST_SUITE_P(
    ListsAndRanges, TownPlaces,
    ::testing::Values(
        TownCase{"twoTowns", u"小豆郡土庄町"_s, u"甲、乙（大木戸）"_s, {u"甲"_s, u"乙"_s}},
        TownCase{"threeTowns", u"新城市"_s, u"井道、奥井道、内井道"_s, {u"井道"_s, u"奥井道"_s, u"内井道"_s}},
        TownCase{"twoChiwari", u"和賀郡西和賀町"_s, u"穴明２２地割、穴明２３地割"_s,
                 {u"穴明２２地割"_s, u"穴明２３地割"_s}},
        TownCase{"chiwariRange", u"和賀郡西和賀町"_s, u"越中畑６４地割～越中畑６６地割"_s,
                 {u"越中畑６４地割"_s, u"越中畑６５地割"_s, u"越中畑６６地割"_s}},
        TownCase{"ordinalChiwariRange", u"九戸郡洋野町"_s, u"種市第８地割～第１０地割（鹿糠、小路合）"_s,
                 {u"種市第８地割"_s, u"種市第９地割"_s, u"種市第１０地割"_s}},
        // A range whose ends differ in kind keeps the name before it.
        TownCase{"otherRange", u"某市"_s, u"本町１～３号"_s, {u"本町"_s}},
        TownCase{"middleDotIsAName", u"湖西市"_s, u"新所・岡崎・梅田入会地"_s, {u"新所・岡崎・梅田入会地"_s}}),
    [](const auto &info) { return std::string(info.param.label); });

// Repeated towns are dropped and the rest keep the order in which they first occur.
TEST(CleanTownArea, GivesEachTownOnce)
{
    EXPECT_EQ(cleanTownArea(u"某市", u"甲、乙、甲"), QStringList({u"甲"_s, u"乙"_s}));
    // A remark gives a list with one empty string, not an empty list, so a caller still has an
    // entry for the city's own code.
    EXPECT_EQ(cleanTownArea(u"札幌市中央区", u"以下に掲載がない場合"), QStringList({QString()}));
}

// Codes are passed as text because many begin with a zero, which a number would lose. The braces
// fill PostalRow by position, so the order here must follow its fields.
PostalRow row(qint64 counter, const char *code, const QString &prefecture, const QString &city, const QString &town)
{
    return {counter, QString::fromLatin1(code), prefecture, city, town};
}

// The counter in front shows which of the joined rows gave its number to the result, which the
// town text alone would not tell.
QStringList townsOf(const std::vector<PostalRow> &rows)
{
    QStringList towns;
    for (const PostalRow &r : rows)
        towns << QString::number(r.counter) + u':' + r.townArea;
    return towns;
}

TEST(JoinSplitTownAreas, JoinsTheLinesOfOneBracketAsTheTableStoresThem)
{
    const QString hokkaido = u"北海道"_s;
    const QString chitose = u"千歳市"_s;
    // Rows 3092 to 3094 share a code and follow one another while the bracket is open. Their texts
    // are put together with nothing between, since the cut may fall inside a number: ３４３－２ and
    // ３、４３１－１２ become ３４３－２３、４３１－１２. The first row's counter is kept. The bracket is never closed
    // here, so it is row 3095 with its other code that ends the place.
    const std::vector<PostalRow> joined = joinSplitTownAreas({
        row(3091, "0660004", hokkaido, chitose, u"協和"_s),
        row(3092, "0660005", hokkaido, chitose, u"協和（８８－２、２７１－１０、３４３－２"_s),
        row(3093, "0660005", hokkaido, chitose, u"３、４３１－１２、４４３－６、６０８－２"_s),
        row(3094, "0660005", hokkaido, chitose, u"５、１１３７－３、１３９２、１６５７、１"_s),
        row(3095, "0660006", hokkaido, chitose, u"北信濃"_s),
    });
    EXPECT_EQ(townsOf(joined), QStringList({u"3091:協和"_s,
                                            u"3092:協和（８８－２、２７１－１０、３４３－２３、４３１－１２、４４３－６、"
                                            "６０８－２５、１１３７－３、１３９２、１６５７、１"_s,
                                            u"3095:北信濃"_s}));
}

TEST(JoinSplitTownAreas, EndsAtTheClosingBracketAndNeverJoinsAcrossAGap)
{
    const QString ishikawa = u"石川県"_s;
    const QString kanazawa = u"金沢市"_s;
    // Row 11 closes the bracket of row 10, so row 12 stays by itself although its code and city
    // are the same. Rows 14 and 16 would fit by code and bracket, but their counters are not
    // consecutive.
    const std::vector<PostalRow> joined = joinSplitTownAreas({
        row(10, "9218046", ishikawa, kanazawa, u"大桑町（ア、イ"_s),
        row(11, "9218046", ishikawa, kanazawa, u"レ甲、和）"_s),
        row(12, "9218046", ishikawa, kanazawa, u"東力町"_s),
        // Same code, but a row of another code lay between them.
        row(14, "9218046", ishikawa, kanazawa, u"三小牛町（ヘ"_s),
        row(16, "9218046", ishikawa, kanazawa, u"ソ）"_s),
    });
    EXPECT_EQ(townsOf(joined),
              QStringList({u"10:大桑町（ア、イレ甲、和）"_s, u"12:東力町"_s, u"14:三小牛町（ヘ"_s, u"16:ソ）"_s}));
}

TEST(JoinSplitTownAreas, ARowWithItsOwnBracketStartsAPlace)
{
    // The first row lost its closing bracket to the column's size only.
    const std::vector<PostalRow> joined = joinSplitTownAreas({
        row(1, "6780000", u"兵庫県"_s, u"姫路市"_s, u"花田町西宿（１１０－２、１１０－７、１１"_s),
        row(2, "6780000", u"兵庫県"_s, u"姫路市"_s, u"花田町（無番地）"_s),
        row(3, "6780000", u"兵庫県"_s, u"相生市"_s, u"以下に掲載がない場合"_s),
    });
    EXPECT_EQ(joined.size(), 3u);
}

TEST(JoinSplitTownAreas, PutsBackAnOpeningBracketTheColumnCutOff)
{
    // Row 7 shows no bracket, so only the lone closing bracket in row 8 tells that the two belong
    // together. The result is read through cleanTownArea: the name has to end at サ, with 階層不明
    // taken as note.
    const std::vector<PostalRow> joined = joinSplitTownAreas({
        row(7, "1506090", u"東京都"_s, u"渋谷区"_s, u"桜丘町渋谷サクラステージＳＨＩＢＵＹＡサ"_s),
        row(8, "1506090", u"東京都"_s, u"渋谷区"_s, u"階層不明）"_s),
    });
    // An assertion and not an expectation, because joined[0] is read next.
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(cleanTownArea(joined[0].city, joined[0].townArea),
              QStringList({u"桜丘町渋谷サクラステージＳＨＩＢＵＹＡサ"_s}));
}

TEST(MatchingForm, ComparesWhatPeopleWriteDifferently)
{
    // Each pair is an input and its exact form. Kanji numerals are read both ways, 二十一 as 21 and
    // 一〇 as 10, but only before a counting word. A blank between numeral and word must not hinder
    // that, as in 三 丁目. U+FA10 has a Unicode decomposition to 塚, but U+FA11 has none to 崎, so
    // normalising alone cannot give the second form.
    const std::pair<QString, QString> cases[] = {
        {u"東京都 千代田区　丸の内1丁目9-2"_s, u"東京都千代田区丸の内１丁目９-２"_s},
        {u"大通西二十一丁目"_s, u"大通西２１丁目"_s},
        {u"大通西十丁目"_s, u"大通西１０丁目"_s},
        {u"大通西一〇丁目"_s, u"大通西１０丁目"_s},
        {u"三条西三 丁目"_s, u"３条西３丁目"_s},
        {u"一二三丁目"_s, u"一二三丁目"_s}, // no number a person writes
        {u"旭ヶ丘"_s, u"旭ケ丘"_s},
        {u"ﾏﾙﾉｳﾁﾋﾞﾙ"_s, u"マルノウチビル"_s},
        {QString(), QString()},
        // Numbers before 条・通・線・番町・丁・地割, either way.
        {u"北一条西"_s, u"北１条西"_s},
        {u"北1条西"_s, u"北１条西"_s},
        {u"四条通"_s, u"４条通"_s},
        {u"南8線西"_s, u"南８線西"_s},
        {u"七番丁"_s, u"７番丁"_s},
        {u"7番町"_s, u"７番丁"_s},
        {u"種市第十六地割"_s, u"種市第１６地割"_s},
        // 大字 is never written in the table; 字 is passed over where the town begins.
        {u"大字壬生乙"_s, u"壬生乙"_s},
        // ケ, ヶ, が, ガ.
        {u"霞が関"_s, u"霞ケ関"_s},
        {u"霞ガ関"_s, u"霞ケ関"_s},
        {u"霞ヶ関"_s, u"霞ケ関"_s},
        // Old and variant kanji; compatibility ideographs.
        {u"来海澤"_s, u"来海沢"_s},
        {u"檜山郡"_s, u"桧山郡"_s},
        {u"榮町"_s, u"栄町"_s},
        {u"莵道"_s, u"菟道"_s},
        {u"石\uFA11町"_s, u"石崎町"_s},
        {u"留邊蘂町"_s, u"留辺蘂町"_s},
        {u"宝\uFA10市"_s, u"宝塚市"_s},
        {u"平方領々家"_s, u"平方領領家"_s},
        {u"西ノ京"_s, u"西の京"_s},
    };
    for (const auto &[text, form] : cases)
        EXPECT_EQ(matchingForm(text), form) << text.toStdString();
}

class PostalIndex : public ::testing::Test {
protected:
    static std::vector<PostalRow> fixture()
    {
        const QString hokkaido = u"北海道"_s, sapporo = u"札幌市中央区"_s, tokyo = u"東京都"_s;
        // The rows pass through the join first, as rows 11 and 12 are one bracket cut in two. 府中市
        // occurs in two prefectures and 大通西 under two codes, which gives the searches below
        // something to tell apart.
        return joinSplitTownAreas({
            row(1, "0600000", hokkaido, sapporo, u"以下に掲載がない場合"_s),
            row(2, "0640941", hokkaido, sapporo, u"旭ケ丘"_s),
            row(3, "0600042", hokkaido, sapporo, u"大通西（１～１９丁目）"_s),
            row(4, "0640820", hokkaido, sapporo, u"大通西（２０～２８丁目）"_s),
            row(5, "1000000", tokyo, u"千代田区"_s, u"以下に掲載がない場合"_s),
            row(6, "1000005", tokyo, u"千代田区"_s, u"丸の内（次のビルを除く）"_s),
            row(7, "1006490", tokyo, u"千代田区"_s, u"丸の内ＪＰタワー（地階・階層不明）"_s),
            row(8, "1006401", tokyo, u"千代田区"_s, u"丸の内ＪＰタワー（１階）"_s),
            row(9, "1830000", tokyo, u"府中市"_s, u"以下に掲載がない場合"_s),
            row(10, "4010320", u"山梨県"_s, u"南都留郡鳴沢村"_s, u"鳴沢村一円"_s),
            row(11, "0287915", u"岩手県"_s, u"九戸郡洋野町"_s, u"種市第１５地割～第２１地割（鹿糠、小路合、緑町、"_s),
            row(12, "0287915", u"岩手県"_s, u"九戸郡洋野町"_s, u"大久保、高取）"_s),
            row(13, "7260000", u"広島県"_s, u"府中市"_s, u"以下に掲載がない場合"_s),
        });
    }

    PostalAddressIndex index{fixture()};
};

TEST_F(PostalIndex, FindsTheLongestMatchAtTheStartOfTheLine)
{
    // The codes must come in the order given. In 大通西21-3 the 21 counts as 丁目 without the word; it
    // lies outside 1 to 19 and inside 20 to 28, so only 0640820 is found. With no number both
    // codes fit. 丸の内ＪＰタワー is longer than 丸の内, so 1000005 does not appear beside its codes.
    const std::pair<QString, QStringList> cases[] = {
        {u"東京都千代田区丸の内１丁目９番２号"_s, {u"1000005"_s}},
        {u"東京都 千代田区 丸の内 1-9-2"_s, {u"1000005"_s}},
        {u"千代田区丸の内一丁目"_s, {u"1000005"_s}}, // without the prefecture
        {u"東京都千代田区霞が関１丁目"_s, {u"1000000"_s}}, // a town the table does not list
        {u"北海道札幌市中央区大通西１９丁目"_s, {u"0600042"_s}},
        {u"北海道札幌市中央区大通西二十一丁目"_s, {u"0640820"_s}},
        {u"北海道札幌市中央区大通西21-3"_s, {u"0640820"_s}},
        // No such 丁目: the city's code, then the town nearest.
        {u"北海道札幌市中央区大通西３０丁目"_s, {u"0600000"_s, u"0600042"_s, u"0640820"_s}},
        {u"北海道札幌市中央区大通西"_s, {u"0600042"_s, u"0640820"_s}},
        {u"北海道札幌市中央区旭ヶ丘５丁目"_s, {u"0640941"_s}},
        {u"東京都千代田区丸の内ＪＰタワー１２階"_s, {u"1006490"_s, u"1006401"_s}},
        {u"府中市宮町１"_s, {u"1830000"_s, u"7260000"_s}},
        {u"東京都府中市宮町１"_s, {u"1830000"_s}},
        {u"山梨県南都留郡鳴沢村１２３４"_s, {u"4010320"_s}},
        {u"岩手県九戸郡洋野町種市第１６地割"_s, {u"0287915"_s}},
        {u"大阪府大阪市北区梅田"_s, {}},
        {u"東京都"_s, {}},
        {QString(), {}},
    };
    for (const auto &[line, codes] : cases) {
        QStringList found;
        for (const PostalMatch &match : index.find(line))
            found << match.zipCode;
        EXPECT_EQ(found, codes) << line.toStdString();
    }
}

TEST_F(PostalIndex, GivesEachCodeWithTheAddressOfItsPlace)
{
    // The address is prefecture, city and cleaned town, without the bracket. Two codes with the
    // same address therefore both stay in the result.
    EXPECT_EQ(index.find(u"北海道札幌市中央区大通西"),
              QList<PostalMatch>({{u"0600042"_s, u"北海道札幌市中央区大通西"_s}, {u"0640820"_s, u"北海道札幌市中央区大通西"_s}}));
    EXPECT_EQ(index.find(u"山梨県南都留郡鳴沢村"), QList<PostalMatch>({{u"4010320"_s, u"山梨県南都留郡鳴沢村"_s}}));
    // The join leaves 12 rows. Eleven of them give one place each, and 種市第１５地割～第２１地割 gives seven,
    // so 11 + 7 = 18.
    EXPECT_EQ(index.placeCount(), 18);
}

} // namespace
