#include "placenameform.h"

#include "hanzenmark.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string_view>
#include <utility>

namespace texttools {

namespace {

// Pairs of forms written for the same place. Those marked (b) were found
// between the postal table and the business-office file of the same month (a
// town the one writes in one form and the other in the other); the rest are
// old forms the postal table itself writes in some names and in their common
// form in others.
constexpr std::pair<char16_t, char16_t> kVariants[] = {
    {u'淵', u'渕'}, // (b) 淵崎 / 渕崎
    {u'藏', u'蔵'}, // (b) 藏主町 / 蔵主町
    {u'澤', u'沢'}, // (b) 三ツ澤 / 三ツ沢, 海澤 / 海沢
    {u'瀧', u'滝'}, // (b) 瀧田 / 滝田
    {u'櫻', u'桜'}, // (b) 櫻田 / 桜田
    {u'廣', u'広'}, // (b) 南廣瀬 / 南広瀬
    {u'應', u'応'}, // (b) 円應寺 / 円応寺
    {u'瀉', u'潟'}, // (b) 白瀉本町 / 白潟本町
    {u'檮', u'梼'}, // (b) 檮原 / 梼原
    {u'冨', u'富'}, // (b) 冨多 / 富多
    {u'餠', u'餅'}, // (b) 東餠田 / 東餅田
    {u'﨑', u'崎'}, // U+FA11 has no decomposition of its own
    {u'嵜', u'崎'},
    {u'碕', u'崎'},
    {u'邊', u'辺'},
    {u'邉', u'辺'},
    {u'檜', u'桧'},
    {u'榮', u'栄'},
    {u'莵', u'菟'},
    {u'濱', u'浜'},
    {u'嶋', u'島'},
    {u'嶌', u'島'},
    {u'峯', u'峰'},
    {u'國', u'国'},
    {u'舘', u'館'},
    {u'德', u'徳'},
    {u'髙', u'高'},
    {u'龍', u'竜'},
    {u'與', u'与'},
    {u'籠', u'篭'},
    {u'條', u'条'},
    {u'塲', u'場'},
    {u'增', u'増'},
    {u'惠', u'恵'},
    {u'寶', u'宝'},
    {u'藥', u'薬'},
    {u'萬', u'万'},
    {u'壽', u'寿'},
    {u'臺', u'台'},
    {u'瀨', u'瀬'},
    {u'眞', u'真'},
    {u'關', u'関'},
    {u'驛', u'駅'},
    {u'靜', u'静'},
    {u'縣', u'県'},
    {u'鹽', u'塩'},
    {u'淺', u'浅'},
    {u'兒', u'児'},
    {u'實', u'実'},
    {u'黑', u'黒'},
    {u'澁', u'渋'},
    {u'溪', u'渓'},
    {u'谿', u'渓'},
    {u'圓', u'円'},
    {u'來', u'来'},
    {u'總', u'総'},
    {u'穗', u'穂'},
    {u'禮', u'礼'},
    {u'曾', u'曽'},
    {u'豐', u'豊'},
    {u'齋', u'斎'},
    {u'齊', u'斉'},
    {u'竈', u'竃'},
    {u'嶽', u'岳'},
    {u'螢', u'蛍'},
    {u'燈', u'灯'},
    {u'濟', u'済'},
    {u'彌', u'弥'},
    {u'戶', u'戸'},
    {u'狹', u'狭'},
    {u'發', u'発'},
    {u'稻', u'稲'},
    {u'萠', u'萌'},
    {u'驒', u'騨'},
    {u'鄕', u'郷'},
    {u'廐', u'厩'},
    // Kana that are written either way.
    {u'ヶ', u'ケ'},
    {u'が', u'ケ'},
    {u'ガ', u'ケ'},
    {u'ヱ', u'エ'},
    {u'ヰ', u'イ'},
};

constexpr std::u16string_view kKanjiDigits(KansujiTable.data(), KansujiTable.size());

bool isKanjiNumeral(QChar c)
{
    return c == u'十' || kKanjiDigits.find(c.unicode()) != std::u16string_view::npos;
}

bool isCompatibilityIdeograph(char16_t u)
{
    return (u >= 0xF900 && u <= 0xFAFF) || (u >= 0x2E80 && u <= 0x2FDF);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

const std::array<std::pair<char16_t, char16_t>, std::size(kVariants)> &sortedVariants()
{
    static const auto sorted = [] {
        std::array<std::pair<char16_t, char16_t>, std::size(kVariants)> pairs;
        std::copy(std::cbegin(kVariants), std::cend(kVariants), pairs.begin());
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }();
    return sorted;
}

// Characters that matchingForm() may change: most town names hold none.
const std::bitset<0x10000> &mayChange()
{
    static const std::bitset<0x10000> set = [] {
        std::bitset<0x10000> bits;
        for (char16_t u = 0; u < 0x80; ++u)
            bits.set(u);
        for (char16_t u = 0xFF01; u <= 0xFFEF; ++u)
            bits.set(u);
        for (char16_t u = 0xF900; u <= 0xFAFF; ++u)
            bits.set(u);
        for (char16_t u = 0x2E80; u <= 0x2FDF; ++u)
            bits.set(u);
        for (const auto &[from, to] : kVariants)
            bits.set(from);
        for (char16_t u : kKanjiDigits)
            bits.set(u);
        for (char16_t u : std::u16string_view(u"十\u3000々大ノ番"))
            bits.set(u);
        return bits;
    }();
    return set;
}

// 一 to 九十九, written with 十 or digit by digit (一〇); 0 when it is neither.
int kanjiNumber(QStringView text)
{
    const qsizetype ten = text.indexOf(u'十');
    auto digit = [](QStringView one) { return one.size() == 1 ? int(kKanjiDigits.find(one.front().unicode())) : -1; };
    if (ten < 0) {
        if (text.size() > 2)
            return 0;
        int value = 0;
        for (QChar c : text)
            value = value * 10 + int(kKanjiDigits.find(c.unicode()));
        return value;
    }
    if (text.indexOf(u'十', ten + 1) >= 0)
        return 0;
    const QStringView before = text.left(ten);
    const QStringView after = text.mid(ten + 1);
    const int tens = before.isEmpty() ? 1 : digit(before);
    const int units = after.isEmpty() ? 0 : digit(after);
    if (tens <= 0 || units < 0)
        return 0;
    return tens * 10 + units;
}

void appendFullWidthDigits(QString &to, int value)
{
    for (QChar c : QString::number(value))
        to += QChar(char16_t(c.unicode() - u'0' + u'０'));
}

} // namespace

char16_t commonKanjiForm(char16_t c)
{
    const auto &variants = sortedVariants();
    const auto found = std::lower_bound(variants.cbegin(), variants.cend(), std::pair<char16_t, char16_t>{c, 0});
    return found != variants.cend() && found->first == c ? found->second : c;
}

bool mayChangeForMatching(QStringView text)
{
    const std::bitset<0x10000> &changing = mayChange();
    return std::any_of(text.cbegin(), text.cend(), [&](QChar c) { return changing.test(c.unicode()); });
}

QString matchingForm(QStringView text)
{
    if (!mayChangeForMatching(text))
        return text.toString();

    const bool halfWidth = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F);
    });
    QString wide = halfWidth ? HanKanaToZen(HanEisuToZen(text.toString())) : text.toString();
    if (std::any_of(wide.cbegin(), wide.cend(), [](QChar c) { return isCompatibilityIdeograph(c.unicode()); })) {
        QString unified;
        for (QChar c : wide)
            unified += isCompatibilityIdeograph(c.unicode()) ? QString(c).normalized(QString::NormalizationForm_KC)
                                                             : QString(c);
        wide = unified;
    }
    QString form;
    form.reserve(wide.size());
    for (qsizetype i = 0; i < wide.size(); ++i) {
        const QChar c = wide[i];
        if (isBlank(c))
            continue;
        // 和歌山市's 七番丁 is written 7番町 as often.
        if (c == u'番' && i + 1 < wide.size() && wide[i + 1] == u'町') {
            form += u"番丁";
            ++i;
            continue;
        }
        if (c == u'大' && i + 1 < wide.size() && wide[i + 1] == u'字') {
            ++i;
            continue;
        }
        if (isKanjiNumeral(c)) {
            qsizetype end = i;
            while (end < wide.size() && isKanjiNumeral(wide[end]))
                ++end;
            // A run that is no number is kept whole, so that a town reads the
            // same alone and within a line.
            if (const int value = kanjiNumber(QStringView(wide).mid(i, end - i)); value > 0)
                appendFullWidthDigits(form, value);
            else
                form += QStringView(wide).mid(i, end - i);
            i = end - 1;
            continue;
        }
        // 西ノ京 and 西の京; a ノ within a katakana word stays.
        if (c == u'ノ' && !form.isEmpty() && form.back().unicode() >= 0x4E00 && form.back().unicode() <= 0x9FFF) {
            form += u'の';
            continue;
        }
        if (c == u'々' && !form.isEmpty()) {
            form += form.back();
            continue;
        }
        form += QChar(commonKanjiForm(c.unicode()));
    }
    return form;
}

} // namespace texttools
