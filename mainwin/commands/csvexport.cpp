/*
 * Turns the shown records into CSV bytes and writes them to a file piece by piece.
 * exportShownRecordsToCsv drives the work: a header, then one appendRecord per position, all
 * collected in a single CsvBuffer that is drained into CsvFile whenever it holds a piece.
 * appendStoredValue copies SQLite's bytes where they already have the output form and leaves the
 * rest to appendValue. Until commit() the target file is untouched, so stopping or throwing
 * earlier loses nothing.
 */
#include "csvexport.h"

#include "csvfile.h"
#include "store/csvbuffer.h"
#include "store/dataset.h"
#include "store/progress.h"
#include "store/storeerror.h"

#include <QDate>
#include <QFileInfo>
#include <sqlite3.h>

namespace mainwin {

namespace {

void appendQuoted(store::CsvBuffer &buffer, const QString &text)
{
    buffer.appendQuotedUtf8(text.toUtf8());
}

void appendValue(store::CsvBuffer &buffer, const store::Column &column, const QVariant &value)
{
    if (column.type != store::ColumnType::Graphic) {
        appendQuoted(buffer, store::Dataset::textOf(column, value));
        return;
    }
    // A picture goes out as its stored bytes.
    QByteArray bytes = value.toByteArray();
    // The enclosing quotes are added by hand here, so quote bytes inside the picture must be
    // doubled here too, or a reader would end the field at the first one.
    bytes.replace("\"", "\"\"");
    buffer.append('"');
    buffer.appendRaw(bytes);
    buffer.append('"');
}

void appendHeader(store::CsvBuffer &buffer, const store::TableLayout &layout)
{
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        if (i > 0)
            buffer.append(',');
        appendQuoted(buffer, layout.columns[i].displayLabel());
    }
    buffer.appendUtf8("\r\n");
}

// yyyy-MM-dd naming a real day, the form dates are stored in.
bool isPlainIsoDate(QByteArrayView text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    // Digits are checked one by one because toInt() also accepts a sign, as in "+1".
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    const auto number = [&](int from, int length) { return text.sliced(from, length).toInt(); };
    // 2023-02-29 passes the digit check but names no real day, so it is refused here.
    return QDate(number(0, 4), number(5, 2), number(8, 2)).isValid();
}

// Writes a stored value as its text form (Dataset::textOf of the value the
// cursor would give), straight from SQLite's bytes where the value is in the
// form the program stores, through the cursor's conversion otherwise.
void appendStoredValue(store::CsvBuffer &buffer, const store::Column &column, const store::SqliteStatement &row, int i)
{
    // This is the type SQLite holds for this one value, which can differ from the column's
    // declared type. Each shortcut below needs the two to match; otherwise it breaks out to the
    // conversion at the end.
    const int type = row.columnType(i);
    if (type == SQLITE_NULL) {
        buffer.appendQuotedUtf8(QByteArrayView());
        return;
    }
    switch (column.type) {
    case store::ColumnType::VarChar:
    case store::ColumnType::Memo:
        if (type == SQLITE_TEXT) {
            const QByteArrayView text = row.columnBytes(i);
            // Decoding to a QString replaces invalid bytes and drops a leading byte order mark, so
            // copying such text directly could differ from what the cursor gives.
            if (text.isValidUtf8() && !text.startsWith("\xef\xbb\xbf")) {
                buffer.appendQuotedUtf8(text);
                return;
            }
        }
        break;
    case store::ColumnType::Boolean:
        if (type == SQLITE_INTEGER) {
            buffer.appendQuotedUtf8(row.columnInt(i) != 0 ? QByteArrayView("True") : QByteArrayView("False"));
            return;
        }
        break;
    case store::ColumnType::AutoInc:
    case store::ColumnType::Integer:
        if (type == SQLITE_INTEGER) {
            buffer.appendQuotedUtf8(QByteArray::number(row.columnInt(i)));
            return;
        }
        break;
    case store::ColumnType::Date:
        if (type == SQLITE_TEXT && isPlainIsoDate(row.columnBytes(i))) {
            // Works on a copy, as the view's bytes belong to SQLite: 2024-01-05 becomes
            // 2024/01/05.
            QByteArray date = row.columnBytes(i).toByteArray();
            date[4] = '/';
            date[7] = '/';
            buffer.appendQuotedUtf8(date);
            return;
        }
        break;
    case store::ColumnType::Graphic:
        break;
    }
    appendValue(buffer, column, store::Dataset::storedValue(column, row.columnValue(i)));
}

void appendRecord(store::CsvBuffer &buffer, const store::Dataset &addresses, int index)
{
    const std::vector<store::Column> &columns = addresses.layout().columns;
    // The same index picks the layout column and the statement column, so both must be in the same
    // order.
    addresses.readStoredRow(index, [&](const store::SqliteStatement *row) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                buffer.append(',');
            // Without a row, each field is still written as an empty one, which keeps the line's
            // column count equal to the header's.
            if (row)
                appendStoredValue(buffer, columns[i], *row, int(i));
            else
                buffer.appendQuotedUtf8(QByteArrayView());
        }
    });
    buffer.appendUtf8("\r\n");
}

} // namespace

QString csvFileNameWithSuffix(const QString &chosenFileName)
{
    // "list" becomes "list.csv" and "list." also becomes "list.csv", while "list.txt" is kept as
    // it is.
    if (!QFileInfo(chosenFileName).suffix().isEmpty())
        return chosenFileName;
    return chosenFileName.endsWith(u'.') ? chosenFileName + QStringLiteral("csv")
                                          : chosenFileName + QStringLiteral(".csv");
}

std::optional<CsvExportSummary> exportShownRecordsToCsv(store::Dataset &addresses, const QString &chosenFileName,
                                                        store::Progress *progress)
{
    if (addresses.recordCount() == 0 || !addresses.first())
        return std::nullopt;

    const QString path = csvFileNameWithSuffix(chosenFileName);
    CsvFile file(path);
    store::CsvBuffer buffer;
    appendHeader(buffer, addresses.layout());
    // Rows are read by position: walking the cursor would make every view and
    // the photo table follow each of them.
    const int count = addresses.recordCount();
    // Progress is told at records 0, 256, 512 and so on, so a request to stop is noticed within
    // 256 records.
    for (int index = 0; index < count; ++index) {
        // Unless committed, the file goes with its temporary name.
        if (progress && index % 256 == 0 && !progress->setDone(index))
            return CsvExportSummary{path, buffer.replaced(), true};
        appendRecord(buffer, addresses, index);
        if (buffer.holdsAPiece())
            file.write(buffer.take());
    }
    // The last chance to stop: after this the file is put in place.
    if (progress && !progress->setDone(count))
        return CsvExportSummary{path, buffer.replaced(), true};
    // Writes what remained in the buffer below the size of a piece.
    file.write(buffer.take());
    file.commit();
    // Runs only after commit() has succeeded, so a failure leaves the cursor on the first record.
    addresses.last();
    return CsvExportSummary{path, buffer.replaced()};
}

QString csvCompletionMessage(int replacedCharacters)
{
    QString text = QStringLiteral("CSVファイルへ保存しました。");
    if (replacedCharacters > 0)
        text += QStringLiteral("\nShift-JISで表せない%1文字を「?」に置き換えました。").arg(replacedCharacters);
    return text;
}

} // namespace mainwin
