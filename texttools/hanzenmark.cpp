#include "hanzenmark.h"

#include <algorithm>
#include <cstddef>

// Each conversion is defined as a sequence of replacement passes (one per table
// row or digit), each pass working on the result of the one before. Here each is
// a single left-to-right scan, which gives the same text for every input because
// no pass can see what another wrote:
// - HanKanaToZen: the passes search half-width text and write only full-width
//   kana. A pair (base kana + sound mark) cannot overlap another pair, since a
//   mark never starts one, and a replaced pair leaves a full-width character
//   between its neighbours, so no new pair forms. The pair passes running first
//   therefore means: a base kana followed by a mark that completes one of its
//   table pairs becomes that voiced kana, any other half-width kana becomes its
//   plain form, and a mark left over stays. The scan tries the pair first.
// - ZenKanaToHan: the passes search full-width and write half-width kana.
// - SujiToKansuji and KansujiToSuji: a digit's kanji is no digit, and a kanji's
//   digit is no kanji.
// The Eisu conversions are plain code-unit offsets.
namespace texttools {
namespace {

constexpr char16_t HalfWidthKanaFirst = 0xFF66; // ｦ
constexpr char16_t HalfWidthKanaLast = 0xFF9D;  // ﾝ
constexpr char16_t VoicedMark = 0xFF9E;
constexpr char16_t SemiVoicedMark = 0xFF9F;
constexpr char16_t FullWidthKanaFirst = 0x30A1; // ァ
constexpr char16_t FullWidthKanaLast = 0x30FC;  // ー

constexpr char16_t HalfWidthEisuFirst = 0x0030;
constexpr char16_t HalfWidthEisuLast = 0x007A;
constexpr char16_t FullWidthEisuFirst = 0xFF10;
constexpr char16_t FullWidthEisuLast = 0xFF5A;
constexpr char16_t HalfToFullOffset = FullWidthEisuFirst - HalfWidthEisuFirst;

constexpr bool inRange(char16_t c, char16_t first, char16_t last)
{
    return c >= first && c <= last;
}

using HalfWidthForms = HalfWidthKanaForms;

constexpr auto HalfWidthLookup = [] {
    std::array<HalfWidthForms, HalfWidthKanaLast - HalfWidthKanaFirst + 1> lookup{};
    for (const KanaPair &row : KanaTable) {
        HalfWidthForms &forms = lookup[row.halfWidth[0] - HalfWidthKanaFirst];
        if (row.halfWidth.size() == 1)
            forms.plain = row.fullWidth;
        else if (row.halfWidth[1] == VoicedMark)
            forms.voiced = row.fullWidth;
        else
            forms.semiVoiced = row.fullWidth;
    }
    return lookup;
}();
static_assert(std::ranges::all_of(HalfWidthLookup, [](const HalfWidthForms &f) { return f.plain != 0; }),
              "every half-width kana U+FF66..U+FF9D needs a full-width form");

// Half-width form of each full-width kana; empty for ヮ ヰ ヱ ヴ ヵ ヶ and the like.
constexpr auto FullWidthLookup = [] {
    std::array<std::u16string_view, FullWidthKanaLast - FullWidthKanaFirst + 1> lookup{};
    for (const KanaPair &row : KanaTable)
        lookup[row.fullWidth - FullWidthKanaFirst] = row.halfWidth;
    return lookup;
}();

std::u16string_view halfWidthOf(char16_t c)
{
    return inRange(c, FullWidthKanaFirst, FullWidthKanaLast) ? FullWidthLookup[c - FullWidthKanaFirst]
                                                             : std::u16string_view{};
}

// Applies a one-to-one code-unit mapping. The common line with nothing to
// convert costs no allocation: the argument's shared data is returned.
template <typename MapUnit>
QString mapEachUnit(const QString &text, MapUnit mapUnit)
{
    const QChar *src = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && mapUnit(src[i].unicode()) == src[i].unicode())
        ++i;
    if (i == size)
        return text;
    QString result = text;
    QChar *dst = result.data();
    for (; i < size; ++i)
        dst[i] = QChar(mapUnit(dst[i].unicode()));
    return result;
}

} // namespace

QString HanEisuToZen(const QString &text)
{
    return mapEachUnit(text, [](char16_t c) -> char16_t {
        return inRange(c, HalfWidthEisuFirst, HalfWidthEisuLast) ? c + HalfToFullOffset : c;
    });
}

QString ZenEisuToHan(const QString &text)
{
    return mapEachUnit(text, [](char16_t c) -> char16_t {
        return inRange(c, FullWidthEisuFirst, FullWidthEisuLast) ? c - HalfToFullOffset : c;
    });
}

HalfWidthKanaForms halfWidthKanaForms(char16_t halfWidth)
{
    if (!inRange(halfWidth, HalfWidthKanaFirst, HalfWidthKanaLast))
        return {};
    return HalfWidthLookup[halfWidth - HalfWidthKanaFirst];
}

QString HanKanaToZen(const QString &text)
{
    const QChar *src = text.constData();
    const qsizetype size = text.size();
    const auto isKana = [](QChar c) { return inRange(c.unicode(), HalfWidthKanaFirst, HalfWidthKanaLast); };
    const QChar *first = std::find_if(src, src + size, isKana);
    if (first == src + size)
        return text;

    // Never longer than the input: every unit maps to at most one.
    QString result(size, Qt::Uninitialized);
    QChar *out = std::copy(src, first, result.data());
    for (qsizetype i = first - src; i < size; ++i) {
        const char16_t c = src[i].unicode();
        if (!inRange(c, HalfWidthKanaFirst, HalfWidthKanaLast)) {
            *out++ = QChar(c);
            continue;
        }
        const HalfWidthForms &forms = HalfWidthLookup[c - HalfWidthKanaFirst];
        const char16_t next = i + 1 < size ? src[i + 1].unicode() : 0;
        if (next == VoicedMark && forms.voiced) {
            *out++ = QChar(forms.voiced);
            ++i;
        } else if (next == SemiVoicedMark && forms.semiVoiced) {
            *out++ = QChar(forms.semiVoiced);
            ++i;
        } else {
            *out++ = QChar(forms.plain);
        }
    }
    result.truncate(out - result.constData());
    return result;
}

QString ZenKanaToHan(const QString &text)
{
    const QChar *src = text.constData();
    const qsizetype size = text.size();
    qsizetype resultSize = 0;
    bool anyKana = false;
    for (qsizetype i = 0; i < size; ++i) {
        const std::u16string_view half = halfWidthOf(src[i].unicode());
        anyKana = anyKana || !half.empty();
        resultSize += half.empty() ? 1 : qsizetype(half.size());
    }
    if (!anyKana)
        return text;

    QString result(resultSize, Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < size; ++i) {
        const std::u16string_view half = halfWidthOf(src[i].unicode());
        if (half.empty())
            *out++ = src[i];
        else
            out = std::transform(half.begin(), half.end(), out, [](char16_t u) { return QChar(u); });
    }
    return result;
}

QString SujiToKansuji(const QString &text)
{
    return mapEachUnit(text, [](char16_t c) -> char16_t {
        if (inRange(c, u'0', u'9'))
            return KansujiTable[c - u'0'];
        if (inRange(c, u'０', u'９'))
            return KansujiTable[c - u'０'];
        return c;
    });
}

QString KansujiToSuji(const QString &text)
{
    return mapEachUnit(text, [](char16_t c) -> char16_t {
        const auto kanji = std::ranges::find(KansujiTable, c);
        return kanji == KansujiTable.end() ? c : char16_t(u'0' + (kanji - KansujiTable.begin()));
    });
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'０' && u <= u'９')
        return u - u'０';
    return -1;
}

} // namespace texttools
