#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace store {
class SqliteDb;
}

namespace texttools {

// An address as a list of matches shows it.
struct FoundAddress {
    qint64 counter = 0;
    QString name;
    QString reading;
    QString postalCode;
    QString address;
    bool operator==(const FoundAddress &) const = default;
};

struct FinderResult {
    std::vector<qint64> counters; // prefix matches first, then the rest, each in reading order
    int total = 0;                // every address that matched, also beyond the limit
};

// Finds addresses by what is written on a card in hand: a name or joint name,
// a reading, a company, a telephone number or a postal code, typed in any
// width, kana or punctuation (searchKey). Every address of the book is read
// once, into one text per address in search-key form, so that a key typed at
// 100,000 addresses is answered by one scan of memory, not a query.
class AddressFinder {
public:
    // Reads every address of the book, shown or not: a card may come from anyone.
    static AddressFinder read(store::SqliteDb &db);

    FinderResult find(const QString &typed, int limit) const;
    int size() const { return int(m_counters.size()); }

    // The shown form of the addresses, in the order given; counters no longer
    // in the book are left out.
    static std::vector<FoundAddress> describe(store::SqliteDb &db, const std::vector<qint64> &counters);

private:
    void add(qint64 counter, const QStringList &fields);
    int entryAt(qsizetype position) const;

    // Every address's keys, each address's begun by kEntryMark and its keys
    // parted by kFieldMark; m_starts holds where each address begins.
    QString m_keys;
    std::vector<qsizetype> m_starts;
    std::vector<qint64> m_counters;
};

} // namespace texttools
