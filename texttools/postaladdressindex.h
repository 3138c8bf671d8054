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
// lines written without the prefecture. Filled once, row by row; only read
// afterwards.
class PostalAddressIndex {
public:
    PostalAddressIndex() = default;
    // rows: the whole table in table order, split town areas already joined.
    explicit PostalAddressIndex(const std::vector<PostalRow> &rows);

    // Adds the places of the next row, in table order, its split town area
    // joined. A code that is not seven digits is no postal code and is left out.
    void add(const PostalRow &row);

    // The codes whose place matches the longest start of line: prefecture (or
    // not) + city + town, then the 丁目 number when the place is limited to
    // some 丁目. A place for the city alone matches any rest of it. Codes in
    // table order, each once; empty when not even a city matches.
    QList<PostalMatch> find(QStringView line) const;

    qsizetype placeCount() const { return m_placeCount; }

private:
    // Texts live in one buffer: a place is a few numbers.
    struct Place {
        quint32 zipCode = 0;
        quint32 town = 0; // offset into m_text
        quint32 key = 0;  // offset into m_text of matchingForm(town)
        quint16 townLength = 0;
        quint16 keyLength = 0;
        quint32 chome = 0; // offset into m_chome
        quint32 chomeCount = 0;
        quint32 order = 0;
    };
    struct City {
        QString prefecture;
        QString name;
        std::vector<Place> places;
    };

    City &cityOf(const PostalRow &row);
    void addPlace(City &city, quint32 zipCode, quint32 order, QStringView town, const QList<ChomeRange> &chome);
    QStringView text(quint32 offset, quint16 length) const { return QStringView(m_text).mid(offset, length); }

    std::vector<City> m_cities;
    QHash<QString, int> m_cityIds;             // prefecture and city as stored
    QMultiHash<QString, int> m_citiesByKey;    // their matching forms, with and without the prefecture
    QString m_text;
    std::vector<ChomeRange> m_chome;
    qsizetype m_longestCityKey = 0;
    qsizetype m_placeCount = 0;
    quint32 m_order = 0;
    int m_current = -1;
};

} // namespace texttools
