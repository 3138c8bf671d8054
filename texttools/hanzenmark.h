#pragma once

#include <QString>

#include <array>
#include <string_view>

// Character conversion for address lines: half-width and full-width forms, and
// Arabic digits and kanji numerals. Vertical printing on postcards wants the
// full-width forms; the hyphen-minus, half-width or full-width, is never touched.
//
// Every function works on UTF-16 code units and maps only characters of the
// Basic Multilingual Plane, so a surrogate pair always passes unchanged. None
// fails; an empty text gives an empty text. A text with nothing to convert is
// returned as the same (shared) string, without a copy.
namespace texttools {

// One full-width katakana and its half-width form: a single character, or the
// base kana followed by the voiced (U+FF9E) or semi-voiced (U+FF9F) sound mark.
struct KanaPair {
    char16_t fullWidth;
    std::u16string_view halfWidth;
};

// Rows 1-55 plain and small kana, 56-75 voiced, 76-80 semi-voiced, 81 the
// prolonged sound mark. ヮ ヰ ヱ ヴ ヵ ヶ have no half-width form and are absent.
inline constexpr std::array<KanaPair, 81> KanaTable{{
    {u'ァ', u"ｧ"}, {u'ア', u"ｱ"}, {u'ィ', u"ｨ"}, {u'イ', u"ｲ"}, {u'ゥ', u"ｩ"},
    {u'ウ', u"ｳ"}, {u'ェ', u"ｪ"}, {u'エ', u"ｴ"}, {u'ォ', u"ｫ"}, {u'オ', u"ｵ"},
    {u'カ', u"ｶ"}, {u'キ', u"ｷ"}, {u'ク', u"ｸ"}, {u'ケ', u"ｹ"}, {u'コ', u"ｺ"},
    {u'サ', u"ｻ"}, {u'シ', u"ｼ"}, {u'ス', u"ｽ"}, {u'セ', u"ｾ"}, {u'ソ', u"ｿ"},
    {u'タ', u"ﾀ"}, {u'チ', u"ﾁ"}, {u'ッ', u"ｯ"}, {u'ツ', u"ﾂ"}, {u'テ', u"ﾃ"},
    {u'ト', u"ﾄ"}, {u'ナ', u"ﾅ"}, {u'ニ', u"ﾆ"}, {u'ヌ', u"ﾇ"}, {u'ネ', u"ﾈ"},
    {u'ノ', u"ﾉ"}, {u'ハ', u"ﾊ"}, {u'ヒ', u"ﾋ"}, {u'フ', u"ﾌ"}, {u'ヘ', u"ﾍ"},
    {u'ホ', u"ﾎ"}, {u'マ', u"ﾏ"}, {u'ミ', u"ﾐ"}, {u'ム', u"ﾑ"}, {u'メ', u"ﾒ"},
    {u'モ', u"ﾓ"}, {u'ャ', u"ｬ"}, {u'ヤ', u"ﾔ"}, {u'ュ', u"ｭ"}, {u'ユ', u"ﾕ"},
    {u'ョ', u"ｮ"}, {u'ヨ', u"ﾖ"}, {u'ラ', u"ﾗ"}, {u'リ', u"ﾘ"}, {u'ル', u"ﾙ"},
    {u'レ', u"ﾚ"}, {u'ロ', u"ﾛ"}, {u'ワ', u"ﾜ"}, {u'ヲ', u"ｦ"}, {u'ン', u"ﾝ"},
    {u'ガ', u"ｶﾞ"}, {u'ギ', u"ｷﾞ"}, {u'グ', u"ｸﾞ"}, {u'ゲ', u"ｹﾞ"}, {u'ゴ', u"ｺﾞ"},
    {u'ザ', u"ｻﾞ"}, {u'ジ', u"ｼﾞ"}, {u'ズ', u"ｽﾞ"}, {u'ゼ', u"ｾﾞ"}, {u'ゾ', u"ｿﾞ"},
    {u'ダ', u"ﾀﾞ"}, {u'ヂ', u"ﾁﾞ"}, {u'ヅ', u"ﾂﾞ"}, {u'デ', u"ﾃﾞ"}, {u'ド', u"ﾄﾞ"},
    {u'バ', u"ﾊﾞ"}, {u'ビ', u"ﾋﾞ"}, {u'ブ', u"ﾌﾞ"}, {u'ベ', u"ﾍﾞ"}, {u'ボ', u"ﾎﾞ"},
    {u'パ', u"ﾊﾟ"}, {u'ピ', u"ﾋﾟ"}, {u'プ', u"ﾌﾟ"}, {u'ペ', u"ﾍﾟ"}, {u'ポ', u"ﾎﾟ"},
    {u'ー', u"ｰ"},
}};

// Kanji numerals for the digits 0 to 9, in digit order.
inline constexpr std::array<char16_t, 10> KansujiTable{
    u'〇', u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九',
};

// The full-width kana a half-width kana (U+FF66 to U+FF9D) stands for: alone,
// and completed by the voiced or the semi-voiced mark; 0 where KanaTable has
// none (ｳﾞ among them). All zero outside that range.
struct HalfWidthKanaForms {
    char16_t plain = 0;
    char16_t voiced = 0;
    char16_t semiVoiced = 0;
};
HalfWidthKanaForms halfWidthKanaForms(char16_t halfWidth);

// Half-width U+0030..U+007A (digits, Latin letters and the symbols between
// them) to full-width U+FF10..U+FF5A. Space, ! to /, { | } ~ stay half-width.
QString HanEisuToZen(const QString &text);

// Full-width U+FF10..U+FF5A back to half-width.
QString ZenEisuToHan(const QString &text);

// Half-width katakana to full-width, a base kana and its sound mark becoming
// one voiced or semi-voiced kana. A mark that completes no pair of KanaTable
// stays half-width, as do the half-width punctuation marks U+FF61..U+FF65.
QString HanKanaToZen(const QString &text);

// Full-width katakana of KanaTable to half-width; voiced and semi-voiced kana
// become two characters, so the text can grow.
QString ZenKanaToHan(const QString &text);

// The value of a half- or full-width digit; -1 for any other character.
int digitValue(QChar c);

// Half-width and full-width digits to kanji numerals, digit by digit
// (2024 gives 二〇二四; no 十, 百 or 千 are made).
QString SujiToKansuji(const QString &text);

// Kanji numerals of KansujiTable to half-width digits, wherever they stand,
// also inside place names (一宮 gives 1宮). 十, 百, 千 and 万 stay.
QString KansujiToSuji(const QString &text);

} // namespace texttools
