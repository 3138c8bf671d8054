/*
 * Indexes postal rows by city and town and finds the postal codes that fit a typed address line.
 * Adding a row finds or creates its city, stores the town text in one shared buffer and chains the
 * new place to the city's earlier ones. A search folds the line with matchingForm(), the same
 * folding the stored keys went through, and tries each start of it as a city name. The longest
 * match of city, town and 丁目 wins; when no town fits, the city's own codes and the nearest towns
 * are offered instead. Places refer to text and 丁目 ranges by offset, because those stores grow
 * while rows are added.
 */
#include "postaladdressindex.h"

#include "hanzenmark.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace texttools {

namespace {

bool isDigit(QChar c)
{
    // Only full-width digits count, since matchingForm() has already widened the others.
    return c >= u'０' && c <= u'９';
}

// After the town: a 丁目 number, full-width digits then 丁目, a dash or the end.
struct ChomeNumber {
    int value = -1;
    qsizetype length = 0;
};

// Reads at most three digits. "２丁目" gives value 2 and length 3; "２－１５" gives value 2 and length 1,
// as the dash is not counted. In "１２３４" a digit follows the third one, so the value stays -1 and
// the number is not taken for a 丁目.
ChomeNumber chomeNumberAt(QStringView text)
{
    ChomeNumber n;
    qsizetype end = 0;
    int value = 0;
    while (end < text.size() && end < 3 && isDigit(text[end]))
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

// What follows a city when the address has no town of its own: a house
// number ("２４８", "甲２１４５", "無番地").
bool isHouseNumber(QStringView rest)
{
    if (rest.isEmpty() || isDigit(rest.front()) || rest.startsWith(u"番地") || rest.startsWith(u"無番地"))
        return true;
    static constexpr std::u16string_view kLots = u"甲乙丙";
    return rest.size() > 1 && kLots.find(rest.front().unicode()) != std::u16string_view::npos && isDigit(rest[1]);
}

// The direction that ends a Kyoto street part: "烏丸通七条下る", "四条通高倉西入".
qsizetype directionEnd(QStringView text)
{
    static constexpr std::u16string_view kDirections[] = {u"上る", u"上ル",   u"上がる", u"下る",
                                                          u"下ル", u"下がる", u"東入る", u"東入ル",
                                                          u"東入", u"西入る", u"西入ル", u"西入"};
    // The order matters: 東入る and 東入ル stand before 東入, which would otherwise match first and leave
    // the last kana to be read as the start of the town.
    for (std::u16string_view direction : kDirections) {
        if (text.startsWith(QStringView(direction)))
            return qsizetype(direction.size());
    }
    return 0;
}

// The city without the 郡 it lies in: "西牟婁郡串本町" as "串本町".
QStringView withoutGun(QStringView city)
{
    const qsizetype gun = city.indexOf(u'郡');
    // A 郡 at the very start belongs to the name itself, as in 郡山市, and gives an empty view. The
    // result points into the caller's text.
    return gun > 0 && gun + 1 < city.size() ? city.mid(gun + 1) : QStringView();
}

qsizetype commonStart(QStringView a, QStringView b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

// How near a town is to what follows the city, when no town matched: the
// longest start they share, or the town found whole a little later (after a
// word the table does not write).
qsizetype nearness(QStringView key, QStringView rest)
{
    qsizetype score = commonStart(key, rest);
    // For key 本町 and rest "字東本町" the common start is 0, but the key is found at 2, so the score
    // becomes 2. Single-character keys are left out, as they would turn up by chance in many
    // lines.
    if (key.size() >= 2 && score < key.size()) {
        const qsizetype at = rest.left(key.size() + 12).indexOf(key);
        if (at > 0)
            score = std::max(score, key.size());
    }
    return score;
}

constexpr qsizetype kNearestTowns = 6;

} // namespace

PostalAddressIndex::PostalAddressIndex(const std::vector<PostalRow> &rows)
{
    for (const PostalRow &row : rows)
        add(row);
}

PostalAddressIndex::City &PostalAddressIndex::cityOf(QByteArrayView prefectureUtf8, QByteArrayView cityUtf8)
{
    // The table lists a city's rows together; the hash is for the rest.
    if (m_current >= 0 && QByteArrayView(m_currentCity) == cityUtf8
        && QByteArrayView(m_currentPrefecture) == prefectureUtf8)
        return m_cities[size_t(m_current)];
    m_currentPrefecture.assign(prefectureUtf8.data(), size_t(prefectureUtf8.size()));
    m_currentCity.assign(cityUtf8.data(), size_t(cityUtf8.size()));
    const QString prefecture = QString::fromUtf8(prefectureUtf8);
    const QString name = QString::fromUtf8(cityUtf8);
    // The cached bytes differ, yet the decoded names can still be those of the current city; then
    // the hash lookup is spared.
    if (m_current >= 0) {
        const City &current = m_cities[size_t(m_current)];
        if (current.name == name && current.prefecture == prefecture)
            return m_cities[size_t(m_current)];
    }
    // The line break keeps prefecture and city apart, so two different pairs cannot run together
    // into one id.
    const QString id = prefecture + u'\n' + name;
    const auto found = m_cityIds.constFind(id);
    if (found != m_cityIds.cend()) {
        m_current = *found;
        return m_cities[size_t(m_current)];
    }
    m_current = int(m_cities.size());
    m_cityIds.insert(id, m_current);
    m_cities.push_back({prefecture, name});
    // Each city is entered with and without its prefecture, so a line may leave the prefecture
    // out. The longest key limits how many starts of a line search() has to try.
    for (const QString &key : {matchingForm(QString(prefecture + name)), matchingForm(name)}) {
        m_citiesByKey.insert(key, m_current);
        m_longestCityKey = std::max(m_longestCityKey, key.size());
    }
    if (const QStringView shortName = withoutGun(name); !shortName.isEmpty()) {
        for (const QString &key : {matchingForm(QString(prefecture + shortName.toString())), matchingForm(shortName)})
            m_citiesWithoutGun[key].append(m_current);
    }
    return m_cities.back();
}

void PostalAddressIndex::add(const PostalRow &row)
{
    // Encoded to UTF-8 so that both kinds of row take the same path below.
    const QByteArray zipCode = row.zipCode.toUtf8();
    const QByteArray prefecture = row.prefecture.toUtf8();
    const QByteArray city = row.city.toUtf8();
    const QByteArray townArea = row.townArea.toUtf8();
    add(PostalRowUtf8{row.counter, zipCode, prefecture, city, townArea});
}

void PostalAddressIndex::add(const PostalRowUtf8 &row)
{
    quint32 zipCode = 0;
    const bool digits = row.zipCode.size() == 7
                        && std::all_of(row.zipCode.cbegin(), row.zipCode.cend(), [](char c) { return c >= '0' && c <= '9'; });
    // The code is kept as a number, so "0600000" becomes 600000; matchesOf() puts the leading
    // zeros back.
    if (digits) {
        for (char c : row.zipCode)
            zipCode = zipCode * 10 + quint32(c - '0');
    } else {
        // Seven characters that still read as a number, such as full-width digits.
        const QString text = QString::fromUtf8(row.zipCode);
        bool isCode = false;
        zipCode = text.size() == 7 ? text.toUInt(&isCode) : 0;
        if (!isCode)
            return;
    }
    City &city = cityOf(row.prefecture, row.city);
    // A row without a readable code has returned before this point, so it neither creates a city
    // nor uses up an order number. All places made from one row share its number.
    const quint32 order = m_order++;
    // A plain name is decoded straight into the index; other town areas are first split into towns
    // with their 丁目 ranges, and one row can then give several places.
    if (isPlainTownNameUtf8(row.townArea)) {
        addPlace(city, zipCode, order, appendText(row.townArea), {});
        return;
    }
    for (const TownPlace &townPlace : townPlaces(city.name, QString::fromUtf8(row.townArea)))
        addPlace(city, zipCode, order, appendText(townPlace.town), townPlace.chome);
}

void PostalAddressIndex::reserve(qsizetype rows)
{
    m_places.reserve(size_t(rows));
    // Town names and their matching forms, a few characters a row.
    m_text.reserve(rows * 8);
}

quint32 PostalAddressIndex::appendText(QByteArrayView utf8)
{
    // Decoded in place: most towns are only copied into the index.
    const auto start = quint32(m_text.size());
    // The buffer first grows by the most the decoder may need and is cut back to what it wrote.
    // The data pointer is taken only after the resize, which may move the buffer.
    m_text.resize(m_text.size() + m_decoder.requiredSpace(utf8.size()));
    const QChar *end = m_decoder.appendToBuffer(m_text.data() + start, utf8);
    m_text.truncate(end - m_text.constData());
    return start;
}

quint32 PostalAddressIndex::appendText(QStringView text)
{
    const auto start = quint32(m_text.size());
    m_text += text;
    return start;
}

// The town must be the last text appended to m_text, because it is read from townStart to the end.
// A repeat of the city's previous place is dropped together with its text; an equal place further
// back is not looked for.
void PostalAddressIndex::addPlace(City &city, quint32 zipCode, quint32 order, quint32 townStart,
                                  const QList<ChomeRange> &chome)
{
    const QStringView town = QStringView(m_text).mid(townStart);
    if (city.lastPlace != kNoPlace) {
        // Notes that differ can leave the same place on rows next to each other.
        const Place &last = m_places[city.lastPlace];
        const auto lastChome = m_chome.cbegin() + last.chome;
        if (last.zipCode == zipCode && text(last.town, last.townLength) == town
            && std::equal(chome.cbegin(), chome.cend(), lastChome, lastChome + last.chomeCount)) {
            m_text.truncate(townStart);
            return;
        }
    }
    Place place;
    place.zipCode = zipCode;
    place.order = order;
    place.town = townStart;
    place.townLength = quint16(std::min<qsizetype>(town.size(), 0xFFFF));
    place.key = place.town;
    place.keyLength = place.townLength;
    // Stays unset while the matching form equals the town, and key and town then share the same
    // text. A differing form is held in its own string until the town view is no longer needed,
    // since appending to m_text may move what the view points to.
    std::optional<QString> key;
    if (mayChangeForMatching(town)) {
        // A town always follows its city's name, whose last character is a kanji.
        QString form =
            town.startsWith(u'ノ') ? matchingForm(QString(u'町' + town.toString())).mid(1) : matchingForm(town);
        if (form != town)
            key = std::move(form);
    }
    // An empty town stands for the city's own code and does not count as a town.
    if (!town.isEmpty())
        city.hasTowns = true;
    m_text.truncate(townStart + place.townLength);
    if (key) {
        place.key = quint32(m_text.size());
        place.keyLength = quint16(std::min<qsizetype>(key->size(), 0xFFFF));
        m_text += QStringView(*key).left(place.keyLength);
    }
    place.chome = quint32(m_chome.size());
    place.chomeCount = quint32(chome.size());
    m_chome.insert(m_chome.end(), chome.cbegin(), chome.cend());
    const auto id = quint32(m_places.size());
    // The places of a city form a chain in the order they were added, even when rows of other
    // cities come between them.
    if (city.lastPlace == kNoPlace)
        city.firstPlace = id;
    else
        m_places[city.lastPlace].nextInCity = id;
    city.lastPlace = id;
    m_places.push_back(place);
    ++m_placeCount;
}

// Points into the index, so a hit must not be kept across a later add().
struct PostalAddressIndex::TownHit {
    const City *city;
    const Place *place;
    bool townNotFound = false;
};

// Several cities can share a name when the prefecture is left out, as 府中市 does, so all of them are
// returned. The loop relies on equal keys lying next to each other in the hash.
void PostalAddressIndex::citiesAt(const QString &head, std::vector<int> &cities) const
{
    cities.clear();
    for (auto it = m_citiesByKey.constFind(head); it != m_citiesByKey.cend() && it.key() == head; ++it)
        cities.push_back(*it);
    if (!cities.empty())
        return;
    // Without its 郡, a name only one city has.
    const auto shortened = m_citiesWithoutGun.constFind(head);
    if (shortened != m_citiesWithoutGun.cend() && shortened->size() == 1)
        cities.push_back(shortened->front());
}

void PostalAddressIndex::townStarts(const City &city, QStringView rest, std::vector<qsizetype> &starts) const
{
    starts.assign(1, 0);
    // The table writes its towns without 字 (大字 is folded away already).
    if (rest.startsWith(u'字'))
        starts.push_back(1);
    if (city.prefecture != u"京都府")
        return;
    // Kyoto's street part before the town: "寺町通御池上る", "烏丸通七条下る東入".
    constexpr qsizetype kLongestStreetPart = 24;
    // In "烏丸通７条下る東入東塩小路町" the direction 下る ends at 7 and the 東入 after it at 9, so the town is also
    // looked for from 9. Only the first run of directions is used, and offset 0 stays in the list
    // for lines without a street part.
    for (qsizetype i = 1; i < std::min(rest.size(), kLongestStreetPart); ++i) {
        if (const qsizetype length = directionEnd(rest.mid(i)); length > 0) {
            qsizetype end = i + length;
            while (const qsizetype more = directionEnd(rest.mid(end)))
                end += more;
            starts.push_back(end);
            return;
        }
    }
}

QList<PostalMatch> PostalAddressIndex::matchesOf(std::vector<TownHit> hits) const
{
    // City codes given for want of a town come first, the rest in table order. Of several hits
    // with one postal code only the first is kept, so its row supplies the address text.
    std::stable_sort(hits.begin(), hits.end(), [](const TownHit &a, const TownHit &b) {
        return a.townNotFound != b.townNotFound ? a.townNotFound : a.place->order < b.place->order;
    });
    QList<PostalMatch> matches;
    for (const TownHit &hit : hits) {
        const QString zipCode = QStringLiteral("%1").arg(hit.place->zipCode, 7, 10, QLatin1Char('0'));
        const bool known =
            std::any_of(matches.cbegin(), matches.cend(), [&](const PostalMatch &m) { return m.zipCode == zipCode; });
        if (!known)
            matches.append(
                {zipCode,
                 hit.city->prefecture + hit.city->name + text(hit.place->town, hit.place->townLength).toString(),
                 hit.townNotFound});
    }
    return matches;
}

// Lengths are counted from the start of the folded line, which makes matches under different city
// names comparable. For "東京都港区芝浦３－１" the city takes 5 characters: a town 芝 reaches 6, while 芝浦
// with a range holding 3 reaches 7 plus 1 for the digit and wins.
PostalSearch PostalAddressIndex::search(QStringView line) const
{
    const QString form = matchingForm(line);
    std::vector<TownHit> hits;
    qsizetype best = 0;
    qsizetype longestCity = 0;
    std::vector<int> cities;
    std::vector<qsizetype> starts;
    for (qsizetype cityLength = 1; cityLength <= std::min(form.size(), m_longestCityKey); ++cityLength) {
        citiesAt(form.left(cityLength), cities);
        if (!cities.empty())
            longestCity = cityLength;
        const QStringView rest = QStringView(form).mid(cityLength);
        for (const int cityId : cities) {
            const City &city = m_cities[size_t(cityId)];
            townStarts(city, rest, starts);
            for (quint32 id = city.firstPlace; id != kNoPlace; id = m_places[id].nextInCity) {
                const Place &place = m_places[id];
                const QStringView key = text(place.key, place.keyLength);
                // An empty key would match every line, so the city's own code waits for the
                // fallback below.
                if (key.isEmpty())
                    continue;
                qsizetype length = 0;
                for (const qsizetype start : starts) {
                    const QStringView from = rest.mid(start);
                    if (!from.startsWith(key))
                        continue;
                    qsizetype matched = cityLength + start + key.size();
                    if (place.chomeCount > 0) {
                        const ChomeNumber chome = chomeNumberAt(from.mid(key.size()));
                        // A number outside the place's ranges rules the place out at this start.
                        // Without a number the place still matches, only with a shorter length, so
                        // all parts of a divided town are offered.
                        if (chome.value >= 0) {
                            const auto first = m_chome.cbegin() + place.chome;
                            const bool within = std::any_of(first, first + place.chomeCount, [&](const ChomeRange &r) {
                                return r.contains(chome.value);
                            });
                            if (!within)
                                continue;
                            matched += chome.length;
                        }
                    }
                    length = std::max(length, matched);
                }
                // Places that reach the same length are kept side by side; a longer one discards
                // all hits before it.
                if (length == 0 || length < best)
                    continue;
                if (length > best) {
                    best = length;
                    hits.clear();
                }
                hits.push_back({&city, &place});
            }
        }
    }
    if (!hits.empty())
        return {PostalSearch::Outcome::Found, matchesOf(std::move(hits))};
    if (longestCity == 0)
        return {};

    // No town matched: the city's own code, asked about unless it is plainly meant.
    citiesAt(form.left(longestCity), cities);
    const QStringView rest = QStringView(form).mid(longestCity);
    // Stays true only if every city of this name either has no towns or is followed by a house
    // number or nothing. One city that fails this turns the answer into a question for all of
    // them.
    bool plain = true;
    std::vector<std::pair<qsizetype, TownHit>> near;
    for (const int cityId : cities) {
        const City &city = m_cities[size_t(cityId)];
        townStarts(city, rest, starts);
        const bool houseNumber = isHouseNumber(rest.mid(rest.startsWith(u'字') ? 1 : 0));
        const bool townNotFound = city.hasTowns && !houseNumber;
        plain = plain && !townNotFound;
        for (quint32 id = city.firstPlace; id != kNoPlace; id = m_places[id].nextInCity) {
            const Place &place = m_places[id];
            const QStringView key = text(place.key, place.keyLength);
            if (key.isEmpty()) {
                hits.push_back({&city, &place, townNotFound});
                continue;
            }
            // Near towns are gathered only for a city whose town was written but not recognised.
            if (!townNotFound)
                continue;
            qsizetype score = 0;
            for (const qsizetype start : starts)
                score = std::max(score, nearness(key, rest.mid(start)));
            if (score > 0)
                near.push_back({score, {&city, &place}});
        }
    }
    if (plain && !hits.empty())
        return {PostalSearch::Outcome::Found, matchesOf(std::move(hits))};
    // A stable sort keeps towns of equal score in the order they were gathered.
    std::stable_sort(near.begin(), near.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<PostalMatch> matches = matchesOf(std::move(hits));
    std::vector<TownHit> nearest;
    for (const auto &[score, hit] : near) {
        nearest.push_back(hit);
        // Twice the final number is taken, because towns whose postal code is already listed drop
        // out below.
        if (qsizetype(nearest.size()) >= kNearestTowns * 2)
            break;
    }
    // The nearest first, then by their order in the table.
    QList<PostalMatch> towns;
    for (const TownHit &hit : nearest) {
        // A single hit gives exactly one match, so front() has an element to return.
        const QList<PostalMatch> one = matchesOf({hit});
        const bool known = std::any_of(matches.cbegin(), matches.cend(),
                                       [&](const PostalMatch &m) { return m.zipCode == one.front().zipCode; }) ||
                           std::any_of(towns.cbegin(), towns.cend(),
                                       [&](const PostalMatch &m) { return m.zipCode == one.front().zipCode; });
        if (!known && towns.size() < kNearestTowns)
            towns.append(one.front());
    }
    // The city's own codes stay ahead of the suggested towns.
    matches.append(towns);
    return {PostalSearch::Outcome::TownNotFound, matches};
}

} // namespace texttools
