#include "postaladdressindex.h"

#include "hanzenmark.h"

#include <algorithm>

namespace texttools {

namespace {

constexpr std::u16string_view kKanjiDigits = u"〇一二三四五六七八九";

bool isKanjiNumeral(QChar c)
{
    return c == u'十' || kKanjiDigits.find(c.unicode()) != std::u16string_view::npos;
}

// 一 to 九十九, written with 十 or digit by digit (一〇); 0 when it is neither.
int kanjiNumber(QStringView text)
{
    const qsizetype ten = text.indexOf(u'十');
    auto digit = [](QStringView one) {
        return one.size() == 1 ? int(kKanjiDigits.find(one.front().unicode())) : -1;
    };
    if (ten < 0) {
        if (text.size() > 2)
            return 0;
        int value = 0;
        for (QChar c : text)
            value = value * 10 + int(kKanjiDigits.find(c.unicode()));
        return value;
    }
    const QStringView before = text.left(ten);
    const QStringView after = text.mid(ten + 1);
    const int tens = before.isEmpty() ? 1 : digit(before);
    const int units = after.isEmpty() ? 0 : digit(after);
    if (tens <= 0 || units < 0)
        return 0;
    return tens * 10 + units;
}

QString fullWidthDigits(int value)
{
    QString text = QString::number(value);
    for (QChar &c : text)
        c = QChar(char16_t(c.unicode() - u'0' + u'０'));
    return text;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// After the town: a 丁目 number, full-width digits then 丁目, a dash or the end.
struct ChomeNumber {
    int value = -1;
    qsizetype length = 0;
};

ChomeNumber chomeNumberAt(QStringView text)
{
    ChomeNumber n;
    qsizetype end = 0;
    int value = 0;
    while (end < text.size() && end < 3 && text[end] >= u'０' && text[end] <= u'９')
        value = value * 10 + (text[end++].unicode() - u'０');
    if (end == 0)
        return n;
    const QStringView after = text.mid(end);
    static constexpr std::u16string_view dashes = u"-－ー‐−―‑";
    if (after.startsWith(u"丁目"))
        end += 2;
    else if (!after.isEmpty() && dashes.find(after.front().unicode()) == std::u16string_view::npos)
        return n;
    n.value = value;
    n.length = end;
    return n;
}

// Whether matchingForm() can differ from the text: most town names are kept as they are.
bool mayChangeForMatching(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F) || u == u'\u3000' || u == u'ヶ' || u == u'丁';
    });
}

} // namespace

QString matchingForm(QStringView text)
{
    if (!mayChangeForMatching(text))
        return text.toString();

    const QString wide = HanKanaToZen(HanEisuToZen(text.toString()));
    QString form;
    form.reserve(wide.size());
    for (qsizetype i = 0; i < wide.size(); ++i) {
        QChar c = wide[i];
        if (isBlank(c))
            continue;
        if (c == u'ヶ')
            c = u'ケ';
        if (c == u'丁' && i + 1 < wide.size() && wide[i + 1] == u'目') {
            qsizetype start = form.size();
            while (start > 0 && isKanjiNumeral(form[start - 1]))
                --start;
            if (const int value = start < form.size() ? kanjiNumber(QStringView(form).mid(start)) : 0; value > 0) {
                form.truncate(start);
                form += fullWidthDigits(value);
            }
        }
        form += c;
    }
    return form;
}

PostalAddressIndex::PostalAddressIndex(const std::vector<PostalRow> &rows)
{
    for (const PostalRow &row : rows)
        add(row);
}

PostalAddressIndex::City &PostalAddressIndex::cityOf(const PostalRow &row)
{
    // The table lists a city's rows together; the hash is for the rest.
    if (m_current >= 0) {
        const City &current = m_cities[size_t(m_current)];
        if (current.name == row.city && current.prefecture == row.prefecture)
            return m_cities[size_t(m_current)];
    }
    const QString id = row.prefecture + u'\n' + row.city;
    const auto found = m_cityIds.constFind(id);
    if (found != m_cityIds.cend()) {
        m_current = *found;
        return m_cities[size_t(m_current)];
    }
    m_current = int(m_cities.size());
    m_cityIds.insert(id, m_current);
    m_cities.push_back({row.prefecture, row.city, {}});
    for (const QString &key : {matchingForm(QString(row.prefecture + row.city)), matchingForm(row.city)}) {
        m_citiesByKey.insert(key, m_current);
        m_longestCityKey = std::max(m_longestCityKey, key.size());
    }
    return m_cities.back();
}

void PostalAddressIndex::add(const PostalRow &row)
{
    bool isCode = false;
    const quint32 zipCode = row.zipCode.size() == 7 ? row.zipCode.toUInt(&isCode) : 0;
    if (!isCode)
        return;
    City &city = cityOf(row);
    const quint32 order = m_order++;
    if (isPlainTownName(row.townArea)) {
        addPlace(city, zipCode, order, row.townArea, {});
        return;
    }
    for (const TownPlace &townPlace : townPlaces(row.city, row.townArea))
        addPlace(city, zipCode, order, townPlace.town, townPlace.chome);
}

void PostalAddressIndex::addPlace(City &city, quint32 zipCode, quint32 order, QStringView town,
                                  const QList<ChomeRange> &chome)
{
    if (!city.places.empty()) {
        // Notes that differ can leave the same place on rows next to each other.
        const Place &last = city.places.back();
        const auto lastChome = m_chome.cbegin() + last.chome;
        if (last.zipCode == zipCode && text(last.town, last.townLength) == town
            && std::equal(chome.cbegin(), chome.cend(), lastChome, lastChome + last.chomeCount))
            return;
    }
    Place place;
    place.zipCode = zipCode;
    place.order = order;
    place.town = quint32(m_text.size());
    place.townLength = quint16(std::min<qsizetype>(town.size(), 0xFFFF));
    m_text += town.left(place.townLength);
    place.key = place.town;
    place.keyLength = place.townLength;
    if (mayChangeForMatching(town)) {
        const QString key = matchingForm(town);
        if (key != town) {
            place.key = quint32(m_text.size());
            place.keyLength = quint16(std::min<qsizetype>(key.size(), 0xFFFF));
            m_text += QStringView(key).left(place.keyLength);
        }
    }
    place.chome = quint32(m_chome.size());
    place.chomeCount = quint32(chome.size());
    m_chome.insert(m_chome.end(), chome.cbegin(), chome.cend());
    city.places.push_back(place);
    ++m_placeCount;
}

QList<PostalMatch> PostalAddressIndex::find(QStringView line) const
{
    struct Hit {
        const City *city;
        const Place *place;
    };
    const QString form = matchingForm(line);
    std::vector<Hit> hits;
    qsizetype best = 0;
    for (qsizetype cityLength = 1; cityLength <= std::min(form.size(), m_longestCityKey); ++cityLength) {
        const QString head = form.left(cityLength);
        const QStringView rest = QStringView(form).mid(cityLength);
        for (auto it = m_citiesByKey.constFind(head); it != m_citiesByKey.cend() && it.key() == head; ++it) {
            const City &city = m_cities[size_t(*it)];
            for (const Place &place : city.places) {
                const QStringView key = text(place.key, place.keyLength);
                if (!rest.startsWith(key))
                    continue;
                qsizetype length = cityLength + key.size();
                if (place.chomeCount > 0) {
                    const ChomeNumber chome = chomeNumberAt(rest.mid(key.size()));
                    if (chome.value >= 0) {
                        const auto first = m_chome.cbegin() + place.chome;
                        const bool within = std::any_of(first, first + place.chomeCount,
                                                        [&](const ChomeRange &r) { return r.contains(chome.value); });
                        if (!within)
                            continue;
                        length += chome.length;
                    }
                }
                if (length > best) {
                    best = length;
                    hits.clear();
                }
                if (length == best)
                    hits.push_back({&city, &place});
            }
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.place->order < b.place->order; });
    QList<PostalMatch> matches;
    for (const Hit &hit : hits) {
        const QString zipCode = QStringLiteral("%1").arg(hit.place->zipCode, 7, 10, QLatin1Char('0'));
        const bool known = std::any_of(matches.cbegin(), matches.cend(),
                                       [&](const PostalMatch &m) { return m.zipCode == zipCode; });
        if (!known)
            matches.append({zipCode, hit.city->prefecture + hit.city->name
                                         + text(hit.place->town, hit.place->townLength).toString()});
    }
    return matches;
}

} // namespace texttools
