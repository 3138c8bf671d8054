#pragma once

#include "placenameform.h"
#include "townarea.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <string>
#include <vector>

namespace texttools {

// A postal code found for an address: seven digits, and the address its place
// gives (prefecture, city, town).
struct PostalMatch {
    QString zipCode;
    QString address;
    // The city's code for the towns the table does not list, offered because
    // the words after the city match none of its towns: a guess to confirm.
    bool townNotFound = false;
    friend bool operator==(const PostalMatch &, const PostalMatch &) = default;
};

// What a reverse search found.
struct PostalSearch {
    enum class Outcome {
        // Not even a city matches the start of the line.
        NoCity,
        // The codes of the town; or of the city, where nothing or only a house
        // number follows it, or where one code is the whole city's.
        Found,
        // Words follow the city that match none of its towns: the city's own
        // code (marked) and the nearest towns, if any.
        TownNotFound,
    };
    Outcome outcome = Outcome::NoCity;
    QList<PostalMatch> matches;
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
    // The same from the row's stored text, which most rows need only copied.
    void add(const PostalRowUtf8 &row);
    // Room for a table of about this many rows.
    void reserve(qsizetype rows);

    // The codes whose place matches the longest start of line, both in
    // matchingForm(): prefecture (or not) + city + town, then the 丁目 number
    // when the place is limited to some 丁目. The city may be written without
    // its 郡 where no other city of the prefecture (or, without the
    // prefecture, of the country) has that name. Before the town, 字 and, in
    // Kyoto, the street part ("寺町通御池上る") are passed over. The city's own
    // code answers alone only when nothing or a house number follows the
    // city. Codes in table order, each once.
    PostalSearch search(QStringView line) const;
    // The codes search() offers, whatever the outcome.
    QList<PostalMatch> find(QStringView line) const { return search(line).matches; }

    qsizetype placeCount() const { return m_placeCount; }

private:
    static constexpr quint32 kNoPlace = 0xFFFFFFFF;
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
        quint32 nextInCity = kNoPlace;
    };
    // A city's places, in the order added, are a chain through m_places.
    struct City {
        QString prefecture;
        QString name;
        quint32 firstPlace = kNoPlace;
        quint32 lastPlace = kNoPlace;
        bool hasTowns = false; // not only the city's own codes
    };
    struct TownHit;
    // The cities whose key is the start of the line's form of this length.
    void citiesAt(const QString &head, std::vector<int> &cities) const;
    // Where the town may begin in rest: at once, after 字, after a Kyoto street part.
    void townStarts(const City &city, QStringView rest, std::vector<qsizetype> &starts) const;
    QList<PostalMatch> matchesOf(std::vector<TownHit> hits) const;

    City &cityOf(QByteArrayView prefecture, QByteArrayView city);
    // Appends text to m_text, giving where it starts.
    quint32 appendText(QByteArrayView utf8);
    quint32 appendText(QStringView text);
    // Adds the place of the town that m_text holds from townStart to its end.
    void addPlace(City &city, quint32 zipCode, quint32 order, quint32 townStart, const QList<ChomeRange> &chome);
    QStringView text(quint32 offset, quint16 length) const { return QStringView(m_text).mid(offset, length); }

    std::vector<City> m_cities;
    std::vector<Place> m_places;
    QHash<QString, int> m_cityIds;             // prefecture and city as stored
    QMultiHash<QString, int> m_citiesByKey;    // their matching forms, with and without the prefecture
    QHash<QString, QList<int>> m_citiesWithoutGun; // the same for cities in a 郡, the 郡 left out
    QString m_text;
    QStringDecoder m_decoder{QStringDecoder::Utf8,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    std::vector<ChomeRange> m_chome;
    qsizetype m_longestCityKey = 0;
    qsizetype m_placeCount = 0;
    quint32 m_order = 0;
    int m_current = -1;
    std::string m_currentPrefecture; // the current city's, as stored
    std::string m_currentCity;
};

} // namespace texttools
