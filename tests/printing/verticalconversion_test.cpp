/*
 * Checks the text conversion for vertical printing against tables of input and expected output.
 * Numbers are written digit by digit by default, and in tens form before 丁目 when the second
 * argument is true. The number routine behind that form is also tested directly, including values
 * it answers with an empty string.
 */
#include "qtprinters.h"
#include "printing/verticalconversion.h"

#include <gtest/gtest.h>
#include <utility>

TEST(VerticalConversion, ChomeNumbersAreWrittenAsReadWhenAsked)
{
    struct Case {
        const char *in;
        // Expected result with the option on; 103 before 号 stays 一〇三 while 101 before 丁目 becomes
        // 百一.
        const char *tens;
    };
    const Case cases[] = {
        {"大通西21丁目1-3", "大通西二十一丁目一ー三"},
        {"大通西２１丁目", "大通西二十一丁目"},
        {"本町10丁目103号", "本町十丁目一〇三号"},
        {"11丁目", "十一丁目"},
        {"丸の内1丁目2-3 霞ビル101", "丸の内一丁目二ー三　霞ビル一〇一"},
        {"三条通101丁目 4丁目", "三条通百一丁目　四丁目"},
        {"12345丁目", "一二三四五丁目"},          // no street has that many; digit by digit
        {"0丁目", "〇丁目"},
        {"丁目21", "丁目二一"},                   // digits after 丁目 are a house number
        {"1番地21丁", "一番地二一丁"},            // 丁 alone is not 丁目
    };
    for (const Case &c : cases) {
        EXPECT_EQ(printing::convertForVertical(QString::fromUtf8(c.in), true), QString::fromUtf8(c.tens)) << c.in;
        // Without the option nothing changes from the digit-by-digit form.
        const QString plain = printing::convertForVertical(QString::fromUtf8(c.in));
        // No input contains 十 itself, so finding one would mean the tens form had leaked into the
        // default.
        EXPECT_EQ(plain.indexOf(u'十'), -1) << c.in;
    }
}

TEST(VerticalConversion, TensForm)
{
    // A leading one is dropped, so 110 gives 百十 and 1000 gives 千. Both 0 and 10000 give an empty
    // string, which marks the ends of the range 1 to 9999.
    const std::pair<int, const char *> cases[] = {{1, "一"},      {10, "十"},         {20, "二十"},   {21, "二十一"},
                                                  {99, "九十九"}, {100, "百"},        {105, "百五"},  {110, "百十"},
                                                  {1000, "千"},   {2345, "二千三百四十五"}, {0, ""}, {10000, ""}};
    for (const auto &[number, text] : cases)
        EXPECT_EQ(printing::kanjiNumberInTensForm(number), QString::fromUtf8(text)) << number;
}

TEST(VerticalConversion, AddressesPrintWithKanjiNumeralsAndAVerticalBar)
{
    struct Case {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"1-2-3", "一ー二ー三"},
        {"霞が関1丁目2－3", "霞が関一丁目二ー三"},
        {"ﾊﾙﾆﾚﾏﾝｼｮﾝ 101号", "ハルニレマンション　一〇一号"},
        {"ABCビル(3F)", "ＡＢＣビル（三Ｆ）"},
        {"１２３‐４", "一二三ー四"},
        {"山田太郎", "山田太郎"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printing::convertForVertical(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
