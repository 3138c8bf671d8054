#pragma once

#include "townarea.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace texttools {

// The form in which address text is compared: blanks (half-width, ideographic,
// tabs) dropped, half-width letters, digits and katakana made full-width,
// ヶ read as ケ, and a kanji number before 丁目 written in digits
// ("二十一丁目" as "２１丁目").
QString matchingForm(QStringView text);

// A postal code found for an address: seven digits, and the address its place
// gives (prefecture, city, town).
struct PostalMatch {
    QString zipCode;
    QString address;
    friend bool operator==(const PostalMatch &, const PostalMatch &) = default;
};

// Finds postal codes from the start of an address line: every place of the
// table is kept under its prefecture and city, and under its city alone for
// lines written without the prefecture. Built once from the whole table; only
// read afterwards.
class PostalAddressIndex {
public:
    // rows: the whole table in table order, split town areas already joined.
    explicit PostalAddressIndex(const std::vector<PostalRow> &rows);

    // The codes whose place matches the longest start of line: prefecture (or
    // not) + city + town, then the 丁目 number when the place is limited to
    // some 丁目. A place for the city alone matches any rest of it. Codes in
    // table order, each once; empty when not even a city matches.
    QList<PostalMatch> find(QStringView line) const;

    qsizetype placeCount() const { return m_placeCount; }

private:
    struct Place {
        QString town;
        QString key; // matchingForm(town), shared with town when equal
        QString zipCode;
        QList<ChomeRange> chome;
        int order = 0;
    };
    struct City {
        QString prefecture;
        QString name;
        std::vector<Place> places;
    };

    std::vector<City> m_cities;
    QMultiHash<QString, int> m_citiesByKey;
    qsizetype m_longestCityKey = 0;
    qsizetype m_placeCount = 0;
};

} // namespace texttools
