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

} // namespace

QString matchingForm(QStringView text)
{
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
    QHash<QString, int> cityIndex;
    int current = -1;
    int order = 0;
    for (const PostalRow &row : rows) {
        // The table lists a city's rows together; the hash is for the rest.
        if (current < 0 || m_cities[size_t(current)].name != row.city
            || m_cities[size_t(current)].prefecture != row.prefecture) {
            const QString id = row.prefecture + u'\n' + row.city;
            const auto found = cityIndex.constFind(id);
            if (found != cityIndex.cend()) {
                current = *found;
            } else {
                current = int(m_cities.size());
                cityIndex.insert(id, current);
                m_cities.push_back({row.prefecture, row.city, {}});
            }
        }
        City &city = m_cities[size_t(current)];
        for (TownPlace &townPlace : townPlaces(row.city, row.townArea)) {
            if (!city.places.empty()) {
                const Place &last = city.places.back();
                if (last.zipCode == row.zipCode && last.town == townPlace.town && last.chome == townPlace.chome)
                    continue;
            }
            Place place;
            place.key = matchingForm(townPlace.town);
            place.town = place.key == townPlace.town ? place.key : std::move(townPlace.town);
            place.zipCode = row.zipCode;
            place.chome = std::move(townPlace.chome);
            place.order = order;
            city.places.push_back(std::move(place));
            ++m_placeCount;
        }
        ++order;
    }
    for (size_t i = 0; i < m_cities.size(); ++i) {
        const City &city = m_cities[i];
        for (const QString &key : {matchingForm(QString(city.prefecture + city.name)), matchingForm(city.name)}) {
            m_citiesByKey.insert(key, int(i));
            m_longestCityKey = std::max(m_longestCityKey, key.size());
        }
    }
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
                if (!rest.startsWith(place.key))
                    continue;
                qsizetype length = cityLength + place.key.size();
                if (!place.chome.isEmpty()) {
                    const ChomeNumber chome = chomeNumberAt(rest.mid(place.key.size()));
                    if (chome.value >= 0) {
                        const bool within = std::any_of(place.chome.cbegin(), place.chome.cend(),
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
        const bool known = std::any_of(matches.cbegin(), matches.cend(),
                                       [&](const PostalMatch &m) { return m.zipCode == hit.place->zipCode; });
        if (!known)
            matches.append({hit.place->zipCode, hit.city->prefecture + hit.city->name + hit.place->town});
    }
    return matches;
}

} // namespace texttools
