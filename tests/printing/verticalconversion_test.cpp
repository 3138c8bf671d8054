#include "qtprinters.h"
#include "verticalconversion.h"

#include <gtest/gtest.h>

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
