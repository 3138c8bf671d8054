/*
 * Searches the address book in memory. read turns the searched columns of each address into search
 * keys and appends them to one long string, with the start and Counter of each address in two
 * parallel vectors. find turns the typed text into a key the same way, scans that string and maps
 * each hit back to its address; describe then fetches what a result list shows from the database.
 * The string is a snapshot, so later changes to the book are found only after another read.
 */
#include "addressfinder.h"

#include "searchkey.h"
#include "store/addresslayouts.h"
#include "store/sqlitedb.h"

#include <QStringList>
#include <algorithm>

namespace texttools {

namespace {

// Neither can come out of searchKey for text a user types or the book holds
// (control characters), so no match runs from one field or address into the next.
constexpr QChar kEntryMark = QChar(0x01);
constexpr QChar kFieldMark = QChar(0x02);

const char *const kSearchedColumns[] = {"Simei",   "Hurigana",  "Renmei",       "Kaishamei",       "KaishaHurigana",
                                        "YubinBango", "KaishaYubin", "TelNumber", "KeitaiNumber", "KaishaTelNumber"};

QString addressTable()
{
    // Both markers take the same name, since the schema is called like its table.
    return QStringLiteral("\"%1\".\"%1\"").arg(store::jushoLayout().name);
}

} // namespace

AddressFinder AddressFinder::read(store::SqliteDb &db)
{
    QStringList columns;
    for (const char *column : kSearchedColumns)
        columns << QStringLiteral("\"%1\"").arg(QLatin1String(column));
    // The sort fixes the order of the entries and so the order of the results: find scans from
    // front to back and needs no sorting of its own.
    store::SqliteStatement rows = db.prepare(QStringLiteral("SELECT \"Counter\", %1 FROM %2 ORDER BY \"Hurigana\", \"Counter\"")
                                          .arg(columns.join(u", "), addressTable()));
    AddressFinder finder;
    QStringList fields;
    while (rows.step()) {
        fields.clear();
        // Result column 0 is the Counter, so the searched columns begin at 1.
        for (int i = 0; i < int(std::size(kSearchedColumns)); ++i)
            fields << rows.columnText(i + 1);
        finder.add(rows.columnInt(0), fields);
    }
    finder.m_keys.squeeze();
    return finder;
}

void AddressFinder::add(qint64 counter, const QStringList &fields)
{
    // The start is taken before the mark is appended, so it points at the mark itself. An address
    // whose fields are all empty still gets its mark, which keeps the starts strictly rising and
    // in step with the counters.
    m_starts.push_back(m_keys.size());
    m_counters.push_back(counter);
    m_keys.append(kEntryMark);
    for (const QString &field : fields) {
        const QString key = searchKey(field);
        if (key.isEmpty())
            continue;
        m_keys.append(key);
        m_keys.append(kFieldMark);
    }
}

int AddressFinder::entryAt(qsizetype position) const
{
    // The last start not after position belongs to the wanted entry: with starts 0, 12 and 30,
    // position 15 gives the third element, less one is entry 1.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return int(after - m_starts.begin()) - 1;
}

FinderResult AddressFinder::find(const QString &typed, int limit) const
{
    FinderResult result;
    const QString key = searchKey(typed);
    // An empty key would match at position 0, where no character stands before it to look at
    // below.
    if (key.isEmpty())
        return result;
    std::vector<qint64> starting;
    std::vector<qint64> containing;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = m_keys.indexOf(key, from);
        if (at < 0)
            break;
        const int entry = entryAt(at);
        ++result.total;
        // at is at least 1, because the string begins with an entry mark and a key holds no marks.
        const QChar before = m_keys.at(at - 1);
        const bool atStart = before == kEntryMark || before == kFieldMark;
        std::vector<qint64> &list = atStart ? starting : containing;
        // Each list stops growing at limit, but the scan goes on so that total counts every
        // matching address.
        if (int(list.size()) < limit)
            list.push_back(m_counters[size_t(entry)]);
        // One address counts once, however many of its fields match.
        const size_t next = size_t(entry) + 1;
        if (next >= m_starts.size())
            break;
        from = m_starts[next];
    }
    result.counters = std::move(starting);
    // Fills the places left over: with limit 3, one address in starting and three in containing,
    // the result takes one and two, while total is 4.
    for (qint64 counter : containing) {
        if (int(result.counters.size()) >= limit)
            break;
        result.counters.push_back(counter);
    }
    return result;
}

std::vector<FoundAddress> AddressFinder::describe(store::SqliteDb &db, const std::vector<qint64> &counters)
{
    // An address sent to the workplace shows the company's postal code and first line; any other
    // Sohusaki, NULL included, shows the home ones.
    store::SqliteStatement row = db.prepare(
        QStringLiteral("SELECT \"Simei\", \"Hurigana\", "
                       "CASE WHEN \"Sohusaki\" = '勤務先' THEN \"KaishaYubin\" ELSE \"YubinBango\" END, "
                       "CASE WHEN \"Sohusaki\" = '勤務先' THEN \"KaishaJusho1\" ELSE \"Jusho1\" END "
                       "FROM %1 WHERE \"Counter\" = ?")
            .arg(addressTable()));
    std::vector<FoundAddress> found;
    found.reserve(counters.size());
    for (qint64 counter : counters) {
        // SQLite refuses to bind a statement that has been stepped and not reset.
        row.reset();
        row.bindInt(1, counter);
        if (row.step())
            found.push_back({counter, row.columnText(0), row.columnText(1), row.columnText(2), row.columnText(3)});
    }
    row.reset();
    return found;
}

} // namespace texttools
