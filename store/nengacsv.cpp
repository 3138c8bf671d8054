#include "nengacsv.h"

#include "addresslayouts.h"
#include "cp932.h"
#include "dataset.h"
#include "nengalayout.h"
#include "sqlitedb.h"

#include <QStringList>

namespace store {

namespace {

const char16_t *const kAddressColumns[] = {u"Simei", u"Hurigana", u"YubinBango", u"Jusho1", u"Jusho2"};
const char16_t *const kRecordColumns[] = {u"Nendo", u"Sousin", u"Jusin", u"Mochu", u"Memo"};

QString quoted(QString text)
{
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString flag(qint64 stored)
{
    return stored != 0 ? QStringLiteral("True") : QStringLiteral("False");
}

QString selectList(const char16_t *const (&columns)[5])
{
    QStringList names;
    for (const char16_t *name : columns)
        names << QStringLiteral("\"%1\"").arg(QString::fromUtf16(name));
    return names.join(QStringLiteral(", "));
}

} // namespace

NengaCsv nengaRecordCsv(SqliteDb &db, const Dataset &addresses)
{
    QStringList header;
    for (const char16_t *name : kAddressColumns)
        header << quoted(jushoLayout().column(QStringView(name)).displayLabel());
    for (const char16_t *name : kRecordColumns)
        header << quoted(nengaLayout().column(QStringView(name)).displayLabel());
    NengaCsv csv;
    csv.bytes = cp932::encode(QString(header.join(u',') + QStringLiteral("\r\n")), &csv.replaced);

    // Only the columns written, by the address's key: a whole address row
    // carries its picture.
    SqliteStatement address = db.prepare(QStringLiteral("SELECT %1 FROM \"%2\".\"%2\" WHERE \"Counter\" = ?")
                                             .arg(selectList(kAddressColumns), jushoLayout().name));
    SqliteStatement years = db.prepare(
        QStringLiteral("SELECT %1 FROM \"%2\".\"%2\" WHERE \"MasterCounter\" = ? ORDER BY \"Nendo\"")
            .arg(selectList(kRecordColumns), nengaLayout().name));
    for (int i = 0; i < addresses.recordCount(); ++i) {
        const qint64 counter = addresses.rowIdAt(i);
        years.bindInt(1, counter);
        if (!years.step()) {
            years.reset();
            continue;
        }
        address.bindInt(1, counter);
        QString front;
        if (address.step()) {
            for (int column = 0; column < 5; ++column)
                front += quoted(address.columnText(column)) + u',';
        }
        address.reset();
        QString lines;
        do {
            lines += front + quoted(QString::number(years.columnInt(0))) + u',' + quoted(flag(years.columnInt(1))) +
                     u',' + quoted(flag(years.columnInt(2))) + u',' + quoted(flag(years.columnInt(3))) + u',' +
                     quoted(years.columnText(4)) + QStringLiteral("\r\n");
            ++csv.rows;
        } while (years.step());
        years.reset();
        int replaced = 0;
        csv.bytes += cp932::encode(lines, &replaced);
        csv.replaced += replaced;
    }
    return csv;
}

} // namespace store
