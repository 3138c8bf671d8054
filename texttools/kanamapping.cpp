/*
 * Turns mixed kana text into full-width kana of one script, and on request widens ASCII and a few
 * signs as well. Both public mapping functions run through mapKana(), which reads the text from
 * left to right: half-width kana are first joined with their sound mark into a full-width
 * katakana, then toScript() moves the letter into the wanted script. The kana tests at the end use
 * the same range constants but convert nothing. No state is kept between calls.
 */
#include "kanamapping.h"

#include "hanzenmark.h"

#include <array>

namespace texttools {
namespace {

constexpr char16_t HalfWidthKanaFirst = 0xFF66; // ｦ
constexpr char16_t HalfWidthKanaLast = 0xFF9D;  // ﾝ
constexpr char16_t HalfWidthVoicedMark = 0xFF9E;
constexpr char16_t HalfWidthSemiVoicedMark = 0xFF9F;
constexpr char16_t HalfWidthU = 0xFF73; // ｳ
constexpr char16_t FullWidthVu = 0x30F4; // ヴ

constexpr char16_t HiraganaFirst = 0x3041;  // ぁ
constexpr char16_t HiraganaLast = 0x3096;   // ゖ
constexpr char16_t KatakanaFirst = 0x30A1;  // ァ
constexpr char16_t KatakanaLast = 0x30F6;   // ヶ
// The two kana blocks run in the same order 0x60 apart, so か U+304B plus the offset gives カ
// U+30AB.
constexpr char16_t ScriptOffset = KatakanaFirst - HiraganaFirst;
constexpr char16_t HiraganaIterationFirst = 0x309D; // ゝ ゞ
constexpr char16_t KatakanaIterationFirst = 0x30FD; // ヽ ヾ

constexpr bool inRange(char16_t c, char16_t first, char16_t last)
{
    return c >= first && c <= last;
}

// The shared table leaves out ヴ, which has no half-width letter of its own.
HalfWidthKanaForms halfWidthForms(char16_t c)
{
    HalfWidthKanaForms forms = halfWidthKanaForms(c);
    if (c == HalfWidthU)
        forms.voiced = FullWidthVu;
    return forms;
}

// Half-width punctuation and sound marks standing alone, U+FF61 to U+FF65.
constexpr std::array<char16_t, 5> HalfWidthPunctuation{u'。', u'「', u'」', u'、', u'・'};

// Signs of Latin-1 and the won sign with full-width forms U+FFE0 to U+FFE6.
struct SignPair {
    char16_t halfWidth;
    char16_t fullWidth;
};
constexpr std::array<SignPair, 7> FullWidthSigns{{
    {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x00AF, 0xFFE3},
    {0x00A6, 0xFFE4}, {0x00A5, 0xFFE5}, {0x20A9, 0xFFE6},
}};

// Characters outside the tested ranges come back unchanged. That covers ー and also ヷ to ヺ, which
// lie beyond KatakanaLast because hiragana has no letters for them.
char16_t toScript(char16_t c, KanaScript script)
{
    if (script == KanaScript::Katakana) {
        if (inRange(c, HiraganaFirst, HiraganaLast))
            return c + ScriptOffset;
        if (inRange(c, HiraganaIterationFirst, HiraganaIterationFirst + 1))
            return c - HiraganaIterationFirst + KatakanaIterationFirst;
    } else {
        if (inRange(c, KatakanaFirst, KatakanaLast))
            return c - ScriptOffset;
        if (inRange(c, KatakanaIterationFirst, KatakanaIterationFirst + 1))
            return c - KatakanaIterationFirst + HiraganaIterationFirst;
    }
    return c;
}

// Reads one half-width kana (and the sound mark completing it) at text[i];
// returns the full-width letter and how many code units it took, or 0 units.
std::pair<char16_t, qsizetype> fullWidthFromHalfWidthKana(const QString &text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (inRange(c, HalfWidthKanaFirst, HalfWidthKanaLast)) {
        const HalfWidthKanaForms forms = halfWidthForms(c);
        // At the end of the text the mark is 0, which equals neither sound mark, so the kana is
        // read alone.
        const char16_t mark = i + 1 < text.size() ? text[i + 1].unicode() : 0;
        if (mark == HalfWidthVoicedMark && forms.voiced)
            return {forms.voiced, 2};
        if (mark == HalfWidthSemiVoicedMark && forms.semiVoiced)
            return {forms.semiVoiced, 2};
        // A mark that completes nothing is left for the next call, which reads it as a letter of
        // its own: ｱﾞ becomes ア゛.
        return {forms.plain, 1};
    }
    if (c == HalfWidthVoicedMark)
        return {u'゛', 1};
    if (c == HalfWidthSemiVoicedMark)
        return {u'゜', 1};
    return {0, 0};
}

// Half-width kana are widened whatever widenAscii says; the flag governs only ASCII, half-width
// punctuation and the signs. With Hiragana and widenAscii, "ｶﾞA" takes two units for が, then maps
// A U+0041 to Ａ U+FF21. Each step consumes one or two units and appends one, so the result never
// outgrows the reserved size.
QString mapKana(const QString &text, KanaScript script, bool widenAscii)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (const auto [letter, used] = fullWidthFromHalfWidthKana(text, i); used > 0) {
            out.append(QChar(toScript(letter, script)));
            i += used;
            continue;
        }
        char16_t mapped = toScript(c, script);
        if (widenAscii) {
            if (c == u' ')
                mapped = 0x3000;
            else if (inRange(c, 0x21, 0x7E))
                mapped = c + (0xFF01 - 0x21);
            else if (inRange(c, 0xFF61, 0xFF65))
                mapped = HalfWidthPunctuation[c - 0xFF61];
            else
                for (const SignPair &sign : FullWidthSigns)
                    if (sign.halfWidth == c)
                        mapped = sign.fullWidth;
        }
        out.append(QChar(mapped));
        ++i;
    }
    return out;
}

} // namespace

QString fullWidthKana(const QString &text, KanaScript script)
{
    return mapKana(text, script, true);
}

QString kanaToFullWidthKatakana(const QString &text)
{
    return mapKana(text, KanaScript::Katakana, false);
}

bool isKana(QChar qc)
{
    const char16_t c = qc.unicode();
    // The katakana range is split to leave out the middle dot ・ U+30FB, which separates words and
    // is no letter.
    return inRange(c, HiraganaFirst, HiraganaLast) || inRange(c, HiraganaIterationFirst, HiraganaIterationFirst + 1)
        || inRange(c, KatakanaFirst, 0x30FA) || inRange(c, 0x30FC, 0x30FE) // ー ヽ ヾ
        || inRange(c, HalfWidthKanaFirst, HalfWidthSemiVoicedMark);
}

bool isAllKana(const QString &text)
{
    // An empty text counts as not kana, although no character in it fails the test.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isKana(c))
            return false;
    return true;
}

} // namespace texttools
