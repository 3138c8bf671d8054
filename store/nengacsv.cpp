#include "nengacsv.h"

#include "cp932.h"
#include "dataset.h"
#include "nengalayout.h"
#include "nengarecord.h"

#include <QStringList>

namespace store {

namespace {

const char16_t *const kAddressColumns[] = {u"Simei", u"Hurigana", u"YubinBango", u"Jusho1", u"Jusho2"};
const char16_t *const kRecordColumns[] = {u"Nendo", u"Sousin", u"Jusin", u"Mochu", u"Memo"};

QString quoted(QString text)
{
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString flag(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

NengaCsv nengaRecordCsv(const Dataset &addresses, const NengaRecord &record)
{
    QStringList header;
    for (const char16_t *name : kAddressColumns)
        header << quoted(addresses.layout().column(QStringView(name)).displayLabel());
    for (const char16_t *name : kRecordColumns)
        header << quoted(nengaLayout().column(QStringView(name)).displayLabel());
    NengaCsv csv;
    csv.bytes = cp932::encode(QString(header.join(u',') + QStringLiteral("\r\n")), &csv.replaced);

    std::vector<int> columns;
    for (const char16_t *name : kAddressColumns)
        columns.push_back(addresses.layout().columnIndex(QStringView(name)));
    const int counterColumn = addresses.layout().columnIndex(u"Counter");
    for (int i = 0; i < addresses.recordCount(); ++i) {
        QStringList address;
        qint64 counter = 0;
        addresses.readStoredRow(i, [&](const SqliteStatement *row) {
            if (!row)
                return;
            counter = row->columnInt(counterColumn);
            for (int column : columns)
                address << quoted(row->columnText(column));
        });
        if (address.isEmpty())
            continue;
        const QString front = address.join(u',');
        for (const NengaYear &year : record.recordedYears(counter)) {
            const QString line = front + u',' +
                                 QStringList{quoted(QString::number(year.nendo)), quoted(flag(year.marks.sent)),
                                             quoted(flag(year.marks.received)), quoted(flag(year.marks.mourning)),
                                             quoted(year.marks.memo)}
                                     .join(u',') +
                                 QStringLiteral("\r\n");
            int replaced = 0;
            csv.bytes += cp932::encode(line, &replaced);
            csv.replaced += replaced;
            ++csv.rows;
        }
    }
    return csv;
}

} // namespace store
