// What the reverse index answers for the ways people write an address, and
// when the city's own code is an answer rather than a guess to confirm.
#include "texttools/postaladdressindex.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace texttools;
using namespace Qt::Literals::StringLiterals;
using Outcome = PostalSearch::Outcome;

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

PostalRow row(qint64 counter, const char *code, const QString &prefecture, const QString &city, const QString &town)
{
    return {counter, QString::fromLatin1(code), prefecture, city, town};
}

std::vector<PostalRow> fixture()
{
    const QString hokkaido = u"北海道"_s, sapporo = u"札幌市中央区"_s, kyoto = u"京都府"_s;
    qint64 n = 0;
    return joinSplitTownAreas({
        row(++n, "0600000", hokkaido, sapporo, u"以下に掲載がない場合"_s),
        row(++n, "0600001", hokkaido, sapporo, u"北一条西（１～１９丁目）"_s),
        row(++n, "0640821", hokkaido, sapporo, u"北一条西（２０～２８丁目）"_s),
        row(++n, "0600042", hokkaido, sapporo, u"大通西（１～１９丁目）"_s),
        row(++n, "0700000", hokkaido, u"旭川市"_s, u"以下に掲載がない場合"_s),
        row(++n, "0700034", hokkaido, u"旭川市"_s, u"４条通（１～１７丁目）"_s),
        row(++n, "0788214", hokkaido, u"旭川市"_s, u"４条通（１８～２５丁目）"_s),
        row(++n, "0530000", hokkaido, u"苫小牧市"_s, u"以下に掲載がない場合"_s),
        row(++n, "0530814", hokkaido, u"苫小牧市"_s, u"糸井"_s),
        row(++n, "0430000", hokkaido, u"檜山郡江差町"_s, u"以下に掲載がない場合"_s),
        row(++n, "0430013", hokkaido, u"檜山郡江差町"_s, u"朝日町"_s),
        // Two 清水町 in two prefectures, and two 串本 in one.
        row(++n, "0890100", hokkaido, u"上川郡清水町"_s, u"以下に掲載がない場合"_s),
        row(++n, "4110900", u"静岡県"_s, u"駿東郡清水町"_s, u"以下に掲載がない場合"_s),
        row(++n, "3210200", u"栃木県"_s, u"下都賀郡壬生町"_s, u"以下に掲載がない場合"_s),
        row(++n, "3210215", u"栃木県"_s, u"下都賀郡壬生町"_s, u"壬生乙"_s),
        row(++n, "6441222", u"和歌山県"_s, u"日高郡日高川町"_s, u"串本"_s),
        row(++n, "6493500", u"和歌山県"_s, u"東牟婁郡串本町"_s, u"以下に掲載がない場合"_s),
        row(++n, "6493503", u"和歌山県"_s, u"東牟婁郡串本町"_s, u"串本"_s),
        row(++n, "6408000", u"和歌山県"_s, u"和歌山市"_s, u"以下に掲載がない場合"_s),
        row(++n, "6408156", u"和歌山県"_s, u"和歌山市"_s, u"七番丁"_s),
        row(++n, "6040000", kyoto, u"京都市中京区"_s, u"以下に掲載がない場合"_s),
        row(++n, "6040925", kyoto, u"京都市中京区"_s, u"上本能寺前町"_s),
        row(++n, "6040847", kyoto, u"京都市中京区"_s, u"秋野々町"_s),
        row(++n, "6650000", u"兵庫県"_s, u"宝塚市"_s, u"以下に掲載がない場合"_s),
        row(++n, "6650014", u"兵庫県"_s, u"宝塚市"_s, u"青葉台"_s),
        row(++n, "1000301", u"東京都"_s, u"利島村"_s, u"利島村一円"_s),
        // A town without a code for the rest of its city.
        row(++n, "0287915", u"岩手県"_s, u"九戸郡洋野町"_s, u"種市第１５地割～第２１地割"_s),
    });
}

struct SearchCase {
    const char *label;
    QString line;
    Outcome outcome;
    QStringList codes; // "*": offered as the city's code for a town not found
};

class PostalSearchLines : public ::testing::TestWithParam<SearchCase> {
protected:
    static inline const PostalAddressIndex index{fixture()};
};

TEST_P(PostalSearchLines, AnswerAsThePlaceIsMeant)
{
    const SearchCase &c = GetParam();
    const PostalSearch found = index.search(c.line);
    QStringList codes;
    for (const PostalMatch &match : found.matches)
        codes << match.zipCode + (match.townNotFound ? u"*"_s : QString());
    EXPECT_EQ(found.outcome, c.outcome) << c.line.toStdString();
    EXPECT_EQ(codes, c.codes) << c.line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PostalSearchLines,
    ::testing::Values(
        // 字 and 大字 before the town.
        SearchCase{"aza", u"北海道苫小牧市字糸井１４１番地"_s, Outcome::Found, {u"0530814"_s}},
        SearchCase{"oaza", u"栃木県下都賀郡壬生町大字壬生乙３４６２"_s, Outcome::Found, {u"3210215"_s}},
        // Numbers before 条, 通, 番町 written the other way than the table.
        SearchCase{"jo", u"北海道札幌市中央区北１条西１丁目"_s, Outcome::Found, {u"0600001"_s}},
        SearchCase{"joHigh", u"札幌市中央区北1条西25丁目"_s, Outcome::Found, {u"0640821"_s}},
        SearchCase{"dori", u"北海道旭川市四条通１６丁目"_s, Outcome::Found, {u"0700034"_s}},
        SearchCase{"doriHigh", u"旭川市四条通二十丁目"_s, Outcome::Found, {u"0788214"_s}},
        SearchCase{"bancho", u"和歌山県和歌山市7番町19"_s, Outcome::Found, {u"6408156"_s}},
        // The 郡 left out: found where the name is the prefecture's (or the country's) only one.
        SearchCase{"noGun", u"和歌山県串本町串本1234"_s, Outcome::Found, {u"6493503"_s}},
        SearchCase{"noGunNoPrefecture", u"串本町串本1234"_s, Outcome::Found, {u"6493503"_s}},
        SearchCase{"gunKept", u"和歌山県東牟婁郡串本町串本1234"_s, Outcome::Found, {u"6493503"_s}},
        SearchCase{"noGunTwoCities", u"清水町１２３"_s, Outcome::NoCity, {}},
        SearchCase{"noGunOneInPrefecture", u"静岡県清水町１２３"_s, Outcome::Found, {u"4110900"_s}},
        // Kyoto's street part before the town.
        SearchCase{"kyoto", u"京都府京都市中京区寺町通御池上る上本能寺前町488番地"_s, Outcome::Found, {u"6040925"_s}},
        SearchCase{
            "kyotoTwoDirections", u"京都市中京区寺町通二条下ル東入上本能寺前町"_s, Outcome::Found, {u"6040925"_s}},
        // Variant and compatibility forms.
        SearchCase{"compatibility", u"兵庫県宝\uFA10市青葉台１丁目"_s, Outcome::Found, {u"6650014"_s}},
        SearchCase{"variantCity", u"北海道桧山郡江差町朝日町１"_s, Outcome::Found, {u"0430013"_s}},
        SearchCase{"repeatMark", u"京都市中京区秋野野町"_s, Outcome::Found, {u"6040847"_s}},
        // The city's own code alone: nothing or a house number after the city,
        // or one code for the whole village.
        SearchCase{"cityAlone", u"北海道札幌市中央区"_s, Outcome::Found, {u"0600000"_s}},
        SearchCase{"houseNumber", u"北海道苫小牧市１２３番地"_s, Outcome::Found, {u"0530000"_s}},
        SearchCase{"lotNumber", u"北海道苫小牧市字１２３"_s, Outcome::Found, {u"0530000"_s}},
        SearchCase{"wholeVillage", u"東京都利島村字東山２４８"_s, Outcome::Found, {u"1000301"_s}},
        // Words after the city that match no town: asked, never written unasked.
        SearchCase{"unknownTown", u"北海道苫小牧市字どこにもない１"_s, Outcome::TownNotFound, {u"0530000*"_s}},
        SearchCase{"nearTowns",
                   u"北海道札幌市中央区北一条東１丁目"_s,
                   Outcome::TownNotFound,
                   {u"0600000*"_s, u"0600001"_s, u"0640821"_s}},
        SearchCase{
            "noSuchChome", u"北海道札幌市中央区大通西３０丁目"_s, Outcome::TownNotFound, {u"0600000*"_s, u"0600042"_s}},
        SearchCase{"nothingToOffer", u"岩手県九戸郡洋野町大野１"_s, Outcome::TownNotFound, {}},
        SearchCase{"noCity", u"大阪府大阪市北区梅田"_s, Outcome::NoCity, {}},
        SearchCase{"empty", QString(), Outcome::NoCity, {}}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
