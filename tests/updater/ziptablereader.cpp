/*
 * Helpers for the import tests: they write KEN_ALL-style input files and read back the table and
 * the directory that an import leaves behind. Results come in a fixed order, so tests can compare
 * them directly.
 */
#include "ziptablereader.h"

#include "store/cp932.h"
#include "store/sqlitedb.h"
#include "store/ziptablelayout.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testsupport {

std::vector<ZipRow> readZipRows(const QString &directory)
{
    store::SqliteDb db(QDir(directory).filePath(QString::fromLatin1(store::kZipAddrsFileName)), false);
    store::SqliteStatement query = db.prepare(QStringLiteral(
        "SELECT Counter, ZipCode, Todohuken, Sikutyoson, Tyoiki, TodohukenKana, SikutyosonKana, TyoikiKana "
        "FROM ZipAddrs ORDER BY Counter"));
    std::vector<ZipRow> rows;
    while (query.step()) {
        // The values fill ZipRow by position, so the SELECT list and the struct's fields must keep
        // the same order.
        rows.push_back({query.columnInt(0), query.columnText(1), query.columnText(2), query.columnText(3),
                        query.columnText(4), query.columnText(5), query.columnText(6), query.columnText(7)});
    }
    return rows;
}

void writeCp932File(const QString &path, const QStringList &lines, const char *lineEnd)
{
    // Opened without the Text flag, so lineEnd reaches the file unchanged on every platform.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    for (const QString &line : lines) {
        file.write(store::cp932::encode(line));
        file.write(lineEnd);
    }
}

QString kenAllLine(const QString &zipCode, const QString &tyoiki, const QString &tyoikiKana)
{
    // The reading stands before the names in a line, hence %3 ahead of %2. The line has 15 fields,
    // the last six being zeros.
    return QStringLiteral(R"(13101,"100  ","%1","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","%3","東京都","千代田区","%2",0,0,0,0,0,0)")
        .arg(zipCode, tyoiki, tyoikiKana);
}

QStringList directoryEntries(const QString &directory)
{
    // Hidden files are listed too, so a leftover with a dotted name shows up in a comparison.
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace testsupport
