#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

// One stored row of ZipAddrs, in column order.
struct ZipRow {
    qint64 counter = 0;
    QString zipCode, todohuken, sikutyoson, tyoiki, todohukenKana, sikutyosonKana, tyoikiKana;
};

// Every row of the ZipAddrs.db in directory, by Counter.
std::vector<ZipRow> readZipRows(const QString &directory);

// Writes lines as CP932 text joined by lineEnd (after every line, the last too).
void writeCp932File(const QString &path, const QStringList &lines, const char *lineEnd = "\r\n");

// A KEN_ALL.CSV line with the given code and town area and plausible other fields.
QString kenAllLine(const QString &zipCode, const QString &tyoiki, const QString &tyoikiKana = QStringLiteral("ﾃｽﾄ"));

// The file names in directory, sorted, without . and ..
QStringList directoryEntries(const QString &directory);

} // namespace testsupport
