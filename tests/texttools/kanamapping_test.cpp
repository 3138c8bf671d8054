/*
 * Runs each sample text through the full-width mappings to katakana and hiragana and through the
 * kana-only mapping, then checks isAllKana separately. The first two also widen letters, digits
 * and punctuation, while kanaToFullWidthKatakana changes kana alone and returns "Abc 09!~" as it
 * was.
 */
#include "texttools/kanamapping.h"

#include <gtest/gtest.h>

using texttools::KanaScript;

namespace {

struct MappingCase {
    const char *text;
    const char *katakana; // LCMAP_FULLWIDTH | LCMAP_KATAKANA
    // ヷ stays katakana in this column, since Unicode has no single hiragana letter for it.
    const char *hiragana; // LCMAP_FULLWIDTH | LCMAP_HIRAGANA
    const char *kanaOnly; // kanaToFullWidthKatakana
};

class KanaMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(KanaMapping, MapsLikeTheWindowsStringMapping)
{
    const MappingCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // Compared as UTF-8, the encoding the expected literals are in, which also keeps failure
    // messages readable.
    EXPECT_EQ(texttools::fullWidthKana(text, KanaScript::Katakana).toStdString(), c.katakana);
    EXPECT_EQ(texttools::fullWidthKana(text, KanaScript::Hiragana).toStdString(), c.hiragana);
    EXPECT_EQ(texttools::kanaToFullWidthKatakana(text).toStdString(), c.kanaOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KanaMapping,
    ::testing::Values(
        MappingCase{"ﾀﾛｳ", "タロウ", "たろう", "タロウ"},
        MappingCase{"ｶﾞｷﾞﾊﾟﾎﾟｳﾞ", "ガギパポヴ", "がぎぱぽゔ", "ガギパポヴ"},
        // A mark that completes no letter stands alone, full-width.
        MappingCase{"ｱﾞﾏﾟﾞ", "ア゛マ゜゛", "あ゛ま゜゛", "ア゛マ゜゛"},
        MappingCase{"ｰｯｧ", "ーッァ", "ーっぁ", "ーッァ"},
        MappingCase{"やまだ", "ヤマダ", "やまだ", "ヤマダ"},
        MappingCase{"ヤマダ", "ヤマダ", "やまだ", "ヤマダ"},
        MappingCase{"ゔゕゖゝゞ", "ヴヵヶヽヾ", "ゔゕゖゝゞ", "ヴヵヶヽヾ"},
        MappingCase{"ヷらーめん", "ヷラーメン", "ヷらーめん", "ヷラーメン"},
        MappingCase{"Abc 09!~", "Ａｂｃ　０９！～", "Ａｂｃ　０９！～", "Abc 09!~"},
        MappingCase{"｡｢｣､･", "。「」、・", "。「」、・", "｡｢｣､･"},
        MappingCase{"¥山田　", "￥山田　", "￥山田　", "¥山田　"},
        MappingCase{"", "", "", ""}));

TEST(IsAllKana, AcceptsKanaAndTheProlongedSoundMarkOnly)
{
    EXPECT_TRUE(texttools::isAllKana(QStringLiteral("らーめんラーメンﾗｰﾒﾝ")));
    EXPECT_FALSE(texttools::isAllKana(QStringLiteral("やまｄ")));
    EXPECT_FALSE(texttools::isAllKana(QStringLiteral("山田")));
    // The middle dot is not kana for this check, so a name written with one is refused.
    EXPECT_FALSE(texttools::isAllKana(QStringLiteral("ジョン・スミス")));
    // Empty text is refused explicitly; a bare loop looking for a non-kana character would accept
    // it.
    EXPECT_FALSE(texttools::isAllKana(QString()));
}

} // namespace
