/*
 * Writes the New Year records of the addresses in a dataset as CSV. The record table is read first
 * and gathered per address in a hash, then the address table fills in the quoted address columns
 * for those found there. Only after that does a walk through the dataset put the lines in display
 * order, so the order of the two table reads does not show in the output. Addresses without a
 * recorded year get no line.
 */
#include "nengacsv.h"

#include "addresslayouts.h"
#include "csvbuffer.h"
#include "dataset.h"
#include "nengalayout.h"
#include "sqlitedb.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace store {

namespace {

// The order here is the order of both the header labels and the selected values. The length of
// five is fixed by selectList's parameter and by the loop that reads columns 1 to 5.
const char16_t *const kAddressColumns[] = {u"Simei", u"Hurigana", u"YubinBango", u"Jusho1", u"Jusho2"};
// The reading loop takes these by position into Year, so a change of order here needs the same
// change there.
const char16_t *const kRecordColumns[] = {u"Nendo", u"Sousin", u"Jusin", u"Mochu", u"Memo"};

// Text as stored, made valid UTF-8 where another program stored bytes that are
// not (the converter takes only valid text).
QByteArray validUtf8(QByteArrayView stored)
{
    return stored.isValidUtf8() ? stored.toByteArray() : QString::fromUtf8(stored).toUtf8();
}

QByteArrayView flag(qint64 stored)
{
    return stored != 0 ? QByteArrayView("True") : QByteArrayView("False");
}

QString selectList(const char16_t *const (&columns)[5])
{
    QStringList names;
    for (const char16_t *name : columns)
        names << QStringLiteral("\"%1\"").arg(QString::fromUtf16(name));
    return names.join(QStringLiteral(", "));
}

struct Year {
    qint64 nendo;
    bool sent, received, mourning;
    QByteArray memo; // UTF-8
};

// One address's part of the file: its columns, quoted, and its years.
struct Recorded {
    // Built once per address and repeated on each of its lines; the closing comma lets the year
    // follow directly.
    QByteArray front; // UTF-8, quoted, ending in a comma
    std::vector<Year> years;
};

} // namespace

NengaCsv nengaRecordCsv(SqliteDb &db, const Dataset &addresses)
{
    CsvBuffer csv;
    bool first = true;
    const auto appendLabel = [&](const Column &column) {
        if (!first)
            csv.append(',');
        first = false;
        csv.appendQuotedUtf8(column.displayLabel().toUtf8());
    };
    for (const char16_t *name : kAddressColumns)
        appendLabel(jushoLayout().column(QStringView(name)));
    for (const char16_t *name : kRecordColumns)
        appendLabel(nengaLayout().column(QStringView(name)));
    csv.appendUtf8("\r\n");

    // Both tables are read in one pass each in stored order, only the columns
    // written: looking rows up in display order would read pages at random.
    QHash<qint64, Recorded> recorded;
    {
        // Column 0 is the address number that keys the hash, so the listed columns start at 1: the
        // year is column 1 and the memo column 5.
        SqliteStatement all = db.prepare(QStringLiteral("SELECT \"MasterCounter\", %1 FROM \"%2\".\"%2\"")
                                             .arg(selectList(kRecordColumns), nengaLayout().name));
        while (all.step()) {
            recorded[all.columnInt(0)].years.push_back({all.columnInt(1), all.columnInt(2) != 0, all.columnInt(3) != 0,
                                                        all.columnInt(4) != 0, validUtf8(all.columnUtf8(5))});
        }
    }
    {
        SqliteStatement all = db.prepare(QStringLiteral("SELECT \"Counter\", %1 FROM \"%2\".\"%2\"")
                                             .arg(selectList(kAddressColumns), jushoLayout().name));
        while (all.step()) {
            // Looking up with find, not with the index operator, keeps addresses without records
            // from gaining an empty entry.
            const auto found = recorded.find(all.columnInt(0));
            if (found == recorded.end())
                continue;
            for (int column = 1; column <= 5; ++column) {
                appendQuotedCsv(found->front, validUtf8(all.columnUtf8(column)));
                found->front += ',';
            }
        }
    }

    NengaCsv result;
    for (int i = 0; i < addresses.recordCount(); ++i) {
        // Records whose address is not in the dataset are never reached by this walk and so stay
        // out of the file.
        const auto found = recorded.find(addresses.rowIdAt(i));
        if (found == recorded.end())
            continue;
        std::vector<Year> &years = found->years;
        // Rows came in stored order, so the years are sorted here. An address with 2024 and 2023
        // gives two lines, 2023 first, with the same address columns.
        std::sort(years.begin(), years.end(), [](const Year &a, const Year &b) { return a.nendo < b.nendo; });
        for (const Year &year : years) {
            csv.appendUtf8(found->front);
            csv.appendQuotedUtf8(QByteArray::number(year.nendo));
            for (const bool mark : {year.sent, year.received, year.mourning}) {
                csv.append(',');
                csv.appendQuotedUtf8(flag(mark));
            }
            csv.append(',');
            csv.appendQuotedUtf8(year.memo);
            csv.appendUtf8("\r\n");
            ++result.rows;
        }
        if (csv.holdsAPiece())
            result.bytes += csv.take();
    }
    // Collects what was written since the last piece was taken, which for a dataset without
    // records includes the header.
    result.bytes += csv.take();
    result.replaced = csv.replaced();
    return result;
}

} // namespace store
