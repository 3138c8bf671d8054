/*
 * Tests the six conversions between half-width, full-width and kanji-numeral text, and the kana
 * table that goes with them. Hand-written examples fix the results of each function, a second
 * suite fixes what all six must leave alone, and the table tests pin down the content and row
 * order of KanaTable. The last large group rebuilds four of the conversions as plain replacement
 * passes and compares both on short and random texts. Those passes rely on the row order that the
 * table tests check, so a reordered table should be looked at there first.
 */
#include "texttools/hanzenmark.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <random>
#include <vector>

// Failures show the text and its code units, since half-width and full-width
// forms look alike.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << "\" [" << std::hex;
    // Walks UTF-16 units, so a surrogate pair prints as two numbers. The width lasts for one
    // output only and is set again for each unit, while hex stays on until dec restores it.
    for (QChar c : text)
        *os << " U+" << std::setw(4) << std::setfill('0') << unsigned(c.unicode());
    *os << " ]" << std::dec;
}

namespace {

using namespace texttools;
using Conversion = QString (*)(const QString &);

QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Carries the name beside the function pointer, because a pointer alone would give neither a
// readable failure message nor a test name.
struct NamedConversion {
    const char *name;
    Conversion convert;
};

void PrintTo(const NamedConversion &conversion, std::ostream *os)
{
    *os << conversion.name;
}

const NamedConversion AllConversions[] = {
    {"HanEisuToZen", HanEisuToZen}, {"ZenEisuToHan", ZenEisuToHan},   {"HanKanaToZen", HanKanaToZen},
    {"ZenKanaToHan", ZenKanaToHan}, {"SujiToKansuji", SujiToKansuji}, {"KansujiToSuji", KansujiToSuji},
};

// ---- Examples, per function --------------------------------------------------

struct ConversionCase {
    NamedConversion conversion;
    const char16_t *input;
    const char16_t *expected;
};

const ConversionCase Examples[] = {
    // The hyphens and the space stay half-width.
    {{"HanEisuToZen", HanEisuToZen}, u"1-2-3 Abc", u"１-２-３ Ａｂｃ"},
    {{"HanEisuToZen", HanEisuToZen}, u"09:;<=>?@AZ[\\]^_`az", u"０９：；＜＝＞？＠ＡＺ［＼］＾＿｀ａｚ"},
    {{"HanEisuToZen", HanEisuToZen}, u" !\"#$%&'()*+,-./{|}~\tｶア１", u" !\"#$%&'()*+,-./{|}~\tｶア１"},

    // The full-width hyphen-minus and the ideographic space stay.
    {{"ZenEisuToHan", ZenEisuToHan}, u"１－２　Ｂ", u"1－2　B"},
    {{"ZenEisuToHan", ZenEisuToHan}, u"０９：＠ＡＺ［＼］｀ａｚ", u"09:@AZ[\\]`az"},
    {{"ZenEisuToHan", ZenEisuToHan}, u"！／｛～￥￣ｶア一", u"！／｛～￥￣ｶア一"},

    {{"HanKanaToZen", HanKanaToZen}, u"ｶﾞｿﾞﾎﾟｰ", u"ガゾポー"},
    {{"HanKanaToZen", HanKanaToZen}, u"ﾜｦﾝ", u"ワヲン"},
    {{"HanKanaToZen", HanKanaToZen}, u"ｧｨｩｪｫｯｬｭｮ", u"ァィゥェォッャュョ"},
    // ヴ has no half-width pair: the mark stays behind the converted ウ.
    {{"HanKanaToZen", HanKanaToZen}, u"ｳﾞ", u"ウﾞ"},
    // Marks that complete no pair: leading, semi-voiced after ｶ, doubled.
    {{"HanKanaToZen", HanKanaToZen}, u"ﾞｶﾟﾊﾞﾞﾟ", u"ﾞカﾟバﾞﾟ"},
    {{"HanKanaToZen", HanKanaToZen}, u"ﾄｳｷｮｳﾄ 1-2 ABC｡", u"トウキョウト 1-2 ABC｡"},

    // A voiced kana becomes two characters.
    {{"ZenKanaToHan", ZenKanaToHan}, u"ガ", u"ｶﾞ"},
    {{"ZenKanaToHan", ZenKanaToHan}, u"パークハイツ２０１", u"ﾊﾟｰｸﾊｲﾂ２０１"},
    {{"ZenKanaToHan", ZenKanaToHan}, u"ァヲンー", u"ｧｦﾝｰ"},
    {{"ZenKanaToHan", ZenKanaToHan}, u"ヴヮヰヱヵヶ・ヽヾがあ漢。", u"ヴヮヰヱヵヶ・ヽヾがあ漢。"},

    {{"SujiToKansuji", SujiToKansuji}, u"12", u"一二"},
    {{"SujiToKansuji", SujiToKansuji}, u"１２", u"一二"},
    {{"SujiToKansuji", SujiToKansuji}, u"2024", u"二〇二四"},
    {{"SujiToKansuji", SujiToKansuji}, u"10", u"一〇"},
    {{"SujiToKansuji", SujiToKansuji}, u"1丁目2-3", u"一丁目二-三"},
    {{"SujiToKansuji", SujiToKansuji}, u"0123456789０１２３４５６７８９",
     u"〇一二三四五六七八九〇一二三四五六七八九"},

    {{"KansujiToSuji", KansujiToSuji}, u"〇", u"0"},
    {{"KansujiToSuji", KansujiToSuji}, u"二十三", u"2十3"},
    {{"KansujiToSuji", KansujiToSuji}, u"一宮", u"1宮"},
    {{"KansujiToSuji", KansujiToSuji}, u"一丁目二-三", u"1丁目2-3"},
    {{"KansujiToSuji", KansujiToSuji}, u"〇一二三四五六七八九", u"0123456789"},
    // Full-width digits stay; place-value kanji are left alone.
    {{"KansujiToSuji", KansujiToSuji}, u"１十百千万", u"１十百千万"},
};

// Wraps the literal in a QString first, so that the printer above shows its code units too.
void PrintTo(const ConversionCase &c, std::ostream *os)
{
    *os << c.conversion.name << ' ' << testing::PrintToString(str(c.input));
}

class ConversionExample : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionExample, GivesExpectedText)
{
    const ConversionCase &c = GetParam();
    const QString input = str(c.input);
    EXPECT_EQ(c.conversion.convert(input), str(c.expected)) << "input: " << testing::PrintToString(input);
}

INSTANTIATE_TEST_SUITE_P(HanZenMark, ConversionExample, testing::ValuesIn(Examples),
                         [](const testing::TestParamInfo<ConversionCase> &info) {
                             // Many rows share a conversion name, so the index keeps the test
                             // names unique. Inserting a row renumbers the tests after it.
                             return std::string(info.param.conversion.name) + "_" + std::to_string(info.index);
                         });

// ---- What every function leaves alone ----------------------------------------

class EveryConversion : public testing::TestWithParam<NamedConversion> {};

TEST_P(EveryConversion, EmptyTextStaysEmpty)
{
    EXPECT_TRUE(GetParam().convert(QString()).isEmpty());
    EXPECT_TRUE(GetParam().convert(str(u"")).isEmpty());
}

TEST_P(EveryConversion, LeavesHyphensSpacesUnpairedKanaAndPunctuationUnchanged)
{
    // The two sound marks come last, behind ･, where they can complete no pair. Behind a base such
    // as ｶ, HanKanaToZen would join the voiced mark and change the text.
    const QString text = str(u"-－　ヴヮヰヱヵヶ｡｢｣､･ﾞﾟ");
    EXPECT_EQ(GetParam().convert(text), text);
}

// U+20BB7 (a variant of 吉 common in family names) is a surrogate pair; it must
// neither change nor disturb the conversion of its neighbours.
TEST_P(EveryConversion, PassesSurrogatePairUnchanged)
{
    const QString pair = str(u"𠮷");
    // Guards the test itself: a single unit here would mean the literal is no longer a surrogate
    // pair and the checks below prove nothing about pairs.
    ASSERT_EQ(pair.size(), 2);
    // Between them the neighbours hold something for each of the six functions to change: ｶﾞ, 1
    // and Ａ in front, ガ, １ and 一 behind. The kana also change length, so a scan that loses its
    // position around the pair would show.
    const QString before = str(u"ｶﾞ1Ａ"), after = str(u"ガ１一");
    const Conversion convert = GetParam().convert;
    EXPECT_EQ(convert(pair), pair);
    EXPECT_EQ(convert(before + pair + after), convert(before) + pair + convert(after));
}

INSTANTIATE_TEST_SUITE_P(HanZenMark, EveryConversion, testing::ValuesIn(AllConversions),
                         [](const testing::TestParamInfo<NamedConversion> &info) { return info.param.name; });

// ---- The kana table ------------------------------------------------------------

TEST(KanaTable, HoldsTheKatakanaThatHaveHalfWidthForms)
{
    // Compared as sorted lists rather than sets, so a duplicate row fails as surely as a missing
    // one.
    std::vector<char16_t> fullWidth, singleHalfWidth;
    for (const KanaPair &row : KanaTable) {
        fullWidth.push_back(row.fullWidth);
        if (row.halfWidth.size() == 1)
            singleHalfWidth.push_back(row.halfWidth[0]);
    }
    std::ranges::sort(fullWidth);
    std::ranges::sort(singleHalfWidth);

    std::vector<char16_t> expectedFull;
    // ァ to ン are 83 consecutive characters. Leaving out the three without a half-width form and
    // adding ー gives the 81 rows of the table.
    for (char16_t c = u'ァ'; c <= u'ン'; ++c)
        if (c != u'ヮ' && c != u'ヰ' && c != u'ヱ')
            expectedFull.push_back(c);
    // ー (U+30FC) lies above ン (U+30F3), so appending it keeps the list sorted for the comparison.
    expectedFull.push_back(u'ー');
    std::vector<char16_t> expectedSingle;
    // The 56 characters from ｦ to ﾝ, the long-vowel mark ｰ included, match the one-character rows:
    // 1 to 55 and row 81.
    for (char16_t c = u'ｦ'; c <= u'ﾝ'; ++c)
        expectedSingle.push_back(c);

    EXPECT_EQ(fullWidth, expectedFull);
    EXPECT_EQ(singleHalfWidth, expectedSingle);
}

// Rows 56-75 are voiced, 76-80 semi-voiced; in Unicode a voiced kana follows its
// base directly and a semi-voiced one two places after it.
TEST(KanaTable, PairsEachSoundMarkWithItsBaseKana)
{
    // Finds the full-width form of a single half-width character. A missing base gives 0, so the
    // comparison below fails instead of reading past the end of the table.
    auto fullWidthOf = [](char16_t half) {
        const auto row = std::ranges::find_if(
            KanaTable, [&](const KanaPair &r) { return r.halfWidth == std::u16string_view(&half, 1); });
        return row == KanaTable.end() ? char16_t(0) : row->fullWidth;
    };
    for (std::size_t i = 0; i < KanaTable.size(); ++i) {
        const KanaPair &row = KanaTable[i];
        const std::size_t number = i + 1;
        SCOPED_TRACE(testing::Message() << "row " << number);
        if (number <= 55 || number == 81) {
            EXPECT_EQ(row.halfWidth.size(), 1u);
            continue;
        }
        // Has to be an ASSERT, since the next lines read both characters.
        ASSERT_EQ(row.halfWidth.size(), 2u);
        const bool voiced = number <= 75;
        EXPECT_EQ(row.halfWidth[1], voiced ? u'ﾞ' : u'ﾟ');
        // For example ガ (U+30AC) is カ (U+30AB) plus 1, and パ (U+30D1) is ハ (U+30CF) plus 2.
        EXPECT_EQ(row.fullWidth, fullWidthOf(row.halfWidth[0]) + (voiced ? 1 : 2));
    }
}

TEST(KanaTable, EveryFullWidthKanaSurvivesTheRoundTripThroughHalfWidth)
{
    QString all;
    qsizetype twoCharacterForms = 0;
    for (const KanaPair &row : KanaTable) {
        const QString kana(QChar(row.fullWidth));
        const QString half = ZenKanaToHan(kana);
        EXPECT_EQ(half, QString::fromUtf16(row.halfWidth.data(), row.halfWidth.size()));
        EXPECT_EQ(HanKanaToZen(half), kana);
        all += kana;
        // Adds 1 for a base with a sound mark and 0 for a single character, so the sum counts the
        // rows that grow: 20 voiced and 5 semi-voiced.
        twoCharacterForms += row.halfWidth.size() - 1;
    }
    EXPECT_EQ(twoCharacterForms, 25);
    // Converting the whole table as one text also puts each kana next to others, where a joined
    // pair could swallow a neighbour. The 81 characters become 81 + 25 = 106 units and must come
    // back unchanged.
    const QString half = ZenKanaToHan(all);
    EXPECT_EQ(half.size(), 81 + 25);
    EXPECT_EQ(HanKanaToZen(half), all);
}

// ---- Scans agree with the defining replacement passes --------------------------

// The conversions are defined as replacement passes over the whole text, each
// working on the previous pass's result; QString::replace scans left to right
// without overlap, exactly as such a pass does.
QString kanaPassesToFullWidth(QString text)
{
    // Changes the captured text in place, so each pass sees the result of the one before.
    auto pass = [&](const KanaPair &row) {
        text.replace(QString::fromUtf16(row.halfWidth.data(), row.halfWidth.size()), QString(QChar(row.fullWidth)));
    };
    // The two-character rows must go first. If ｶ were replaced before ｶﾞ, the text ｶﾞ would end as
    // カﾞ and the mark could no longer be joined. Row 81 runs along with them, which does no harm,
    // as it is a single character that occurs in no pair.
    std::for_each(KanaTable.begin() + 55, KanaTable.end(), pass);
    std::for_each(KanaTable.begin(), KanaTable.begin() + 55, pass);
    return text;
}

QString kanaPassesToHalfWidth(QString text)
{
    // The order of rows is free here: a pass writes only half-width characters, and none of the
    // later passes searches for those.
    for (const KanaPair &row : KanaTable)
        text.replace(QChar(row.fullWidth), QString::fromUtf16(row.halfWidth.data(), row.halfWidth.size()));
    return text;
}

QString digitPassesToKansuji(QString text)
{
    // KansujiTable is indexed by the value of the digit, and both digit ranges are consecutive in
    // Unicode, so for d = 3 this turns ３ into the entry for three. The second loop does the same
    // for ASCII digits.
    for (int d = 0; d < 10; ++d)
        text.replace(QChar(u'０' + d), QChar(KansujiTable[d]));
    for (int d = 0; d < 10; ++d)
        text.replace(QChar(u'0' + d), QChar(KansujiTable[d]));
    return text;
}

QString kansujiPassesToDigits(QString text)
{
    // Writes ASCII digits only and searches for kanji only, so full-width digits already in the
    // text stay as they are.
    for (int d = 0; d < 10; ++d)
        text.replace(QChar(KansujiTable[d]), QChar(u'0' + d));
    return text;
}

// Pairs a conversion with its reference. The reference takes its text by value because the passes
// modify it.
struct PassEquivalence {
    NamedConversion conversion;
    QString (*passes)(QString);
};

void PrintTo(const PassEquivalence &p, std::ostream *os)
{
    *os << p.conversion.name;
}

class ScanMatchesPasses : public testing::TestWithParam<PassEquivalence> {
protected:
    // Every character any of the passes looks at, and a few around them.
    static std::vector<QChar> alphabet()
    {
        std::vector<QChar> chars;
        for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) // half-width punctuation, kana, marks
            chars.emplace_back(c);
        // The whole block, including characters without a half-width form such as ヴ and ヮ, so that
        // wrongly converting those is caught as well.
        for (char16_t c = 0x30A0; c <= 0x30FF; ++c) // full-width katakana block
            chars.emplace_back(c);
        for (int d = 0; d < 10; ++d) {
            chars.emplace_back(u'0' + d);
            chars.emplace_back(u'０' + d);
            chars.emplace_back(KansujiTable[d]);
        }
        // Characters that none of the four compared conversions may touch, to stand between and
        // beside the ones they do.
        for (char16_t c : {u'a', u'-', u'十', u'が', u'　'})
            chars.emplace_back(c);
        return chars;
    }

    void expectSame(const QString &text)
    {
        const PassEquivalence &p = GetParam();
        // A mismatch leaves only this helper, not the calling loop, so one run can report several
        // failing texts.
        ASSERT_EQ(p.conversion.convert(text), p.passes(text)) << "input: " << testing::PrintToString(text);
    }
};

// The longest pattern in any pass is a base with its mark, so two characters are enough to cover
// each pairing directly. The alphabet has 63 + 96 + 30 + 5 = 194 characters, which makes 194 + 194
// × 194 = 37830 texts.
TEST_P(ScanMatchesPasses, OnEveryTextOfUpToTwoCharacters)
{
    const std::vector<QChar> chars = alphabet();
    for (QChar a : chars) {
        expectSame(QString(a));
        for (QChar b : chars)
            expectSame(QString(a) + b);
    }
}

TEST_P(ScanMatchesPasses, OnLongerRandomTexts)
{
    const std::vector<QChar> chars = alphabet();
    // A fixed seed makes a failure repeatable. The distributions may still pick other texts under
    // another standard library, since only the engine's sequence is standardised.
    std::mt19937 random(20240601);
    // Both bounds are inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
    std::uniform_int_distribution<int> length(3, 24);
    for (int n = 0; n < 3000; ++n) {
        QString text;
        // The length is drawn once, in the initialiser, and then counted down.
        for (int i = length(random); i > 0; --i)
            text += chars[pick(random)];
        expectSame(text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HanZenMark, ScanMatchesPasses,
    testing::Values(PassEquivalence{{"HanKanaToZen", HanKanaToZen}, kanaPassesToFullWidth},
                    PassEquivalence{{"ZenKanaToHan", ZenKanaToHan}, kanaPassesToHalfWidth},
                    PassEquivalence{{"SujiToKansuji", SujiToKansuji}, digitPassesToKansuji},
                    PassEquivalence{{"KansujiToSuji", KansujiToSuji}, kansujiPassesToDigits}),
    [](const testing::TestParamInfo<PassEquivalence> &info) { return info.param.conversion.name; });

// ---- The address commands pair the functions -----------------------------------

// Each pair works on disjoint characters, so its order does not matter.
TEST(CommandPairs, GiveTheSameResultInEitherOrder)
{
    // Spaces and hyphens keep their width in both directions, so the results mix widths: the half
    // text keeps its ASCII hyphens, the full one its full-width hyphens and ideographic space.
    const QString half = str(u"ｶﾞｰﾃﾞﾝ 1-2-3"), full = str(u"ガーデン　１－２－３");
    EXPECT_EQ(HanKanaToZen(HanEisuToZen(half)), str(u"ガーデン １-２-３"));
    EXPECT_EQ(HanEisuToZen(HanKanaToZen(half)), str(u"ガーデン １-２-３"));
    EXPECT_EQ(ZenKanaToHan(ZenEisuToHan(full)), str(u"ｶﾞｰﾃﾞﾝ　1－2－3"));
    EXPECT_EQ(ZenEisuToHan(ZenKanaToHan(full)), str(u"ｶﾞｰﾃﾞﾝ　1－2－3"));
}

} // namespace
