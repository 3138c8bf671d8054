#include "csvexport.h"

#include "store/cp932.h"
#include "store/dataset.h"
#include "store/progress.h"
#include "store/storeerror.h"

#include <QDate>
#include <QFileInfo>
#include <QSaveFile>
#include <sqlite3.h>
#include <utility>

namespace mainwin {

namespace {

// Collects text (as UTF-8) and raw bytes in file order and hands out CP932
// bytes, with a count of the characters that became "?".
class Cp932Buffer {
public:
    void appendUtf8(QByteArrayView utf8) { m_utf8.append(utf8); }
    void append(char c) { m_utf8.append(c); }
    void appendRaw(const QByteArray &bytes)
    {
        encodePending();
        m_bytes += bytes;
    }
    qsizetype pendingSize() const { return m_utf8.size() + m_bytes.size(); }
    int replaced() const { return m_replaced; }
    QByteArray take()
    {
        encodePending();
        return std::exchange(m_bytes, QByteArray());
    }

private:
    void encodePending()
    {
        if (m_utf8.isEmpty())
            return;
        int replaced = 0;
        store::cp932::appendEncodedUtf8(m_utf8, m_bytes, &replaced);
        m_replaced += replaced;
        m_utf8.clear();
    }

    QByteArray m_utf8;
    QByteArray m_bytes;
    int m_replaced = 0;
};

void appendQuotedUtf8(Cp932Buffer &buffer, QByteArrayView utf8)
{
    buffer.append('"');
    if (utf8.contains('"')) {
        QByteArray doubled = utf8.toByteArray();
        buffer.appendUtf8(doubled.replace("\"", "\"\""));
    } else {
        buffer.appendUtf8(utf8);
    }
    buffer.append('"');
}

void appendQuoted(Cp932Buffer &buffer, const QString &text)
{
    appendQuotedUtf8(buffer, text.toUtf8());
}

void appendValue(Cp932Buffer &buffer, const store::Column &column, const QVariant &value)
{
    if (column.type != store::ColumnType::Graphic) {
        appendQuoted(buffer, store::Dataset::textOf(column, value));
        return;
    }
    // A picture goes out as its stored bytes.
    QByteArray bytes = value.toByteArray();
    bytes.replace("\"", "\"\"");
    buffer.append('"');
    buffer.appendRaw(bytes);
    buffer.append('"');
}

void appendHeader(Cp932Buffer &buffer, const store::TableLayout &layout)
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
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    const auto number = [&](int from, int length) { return text.sliced(from, length).toInt(); };
    return QDate(number(0, 4), number(5, 2), number(8, 2)).isValid();
}

// Writes a stored value as its text form (Dataset::textOf of the value the
// cursor would give), straight from SQLite's bytes where the value is in the
// form the program stores, through the cursor's conversion otherwise.
void appendStoredValue(Cp932Buffer &buffer, const store::Column &column, const store::SqliteStatement &row, int i)
{
    const int type = row.columnType(i);
    if (type == SQLITE_NULL) {
        appendQuotedUtf8(buffer, QByteArrayView());
        return;
    }
    switch (column.type) {
    case store::ColumnType::VarChar:
    case store::ColumnType::Memo:
        if (type == SQLITE_TEXT) {
            const QByteArrayView text = row.columnBytes(i);
            if (text.isValidUtf8() && !text.startsWith("\xef\xbb\xbf")) {
                appendQuotedUtf8(buffer, text);
                return;
            }
        }
        break;
    case store::ColumnType::Boolean:
        if (type == SQLITE_INTEGER) {
            appendQuotedUtf8(buffer, row.columnInt(i) != 0 ? QByteArrayView("True") : QByteArrayView("False"));
            return;
        }
        break;
    case store::ColumnType::AutoInc:
    case store::ColumnType::Integer:
        if (type == SQLITE_INTEGER) {
            appendQuotedUtf8(buffer, QByteArray::number(row.columnInt(i)));
            return;
        }
        break;
    case store::ColumnType::Date:
        if (type == SQLITE_TEXT && isPlainIsoDate(row.columnBytes(i))) {
            QByteArray date = row.columnBytes(i).toByteArray();
            date[4] = '/';
            date[7] = '/';
            appendQuotedUtf8(buffer, date);
            return;
        }
        break;
    case store::ColumnType::Graphic:
        break;
    }
    appendValue(buffer, column, store::Dataset::storedValue(column, row.columnValue(i)));
}

void appendRecord(Cp932Buffer &buffer, const store::Dataset &addresses, int index)
{
    const std::vector<store::Column> &columns = addresses.layout().columns;
    addresses.readStoredRow(index, [&](const store::SqliteStatement *row) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                buffer.append(',');
            if (row)
                appendStoredValue(buffer, columns[i], *row, int(i));
            else
                appendQuotedUtf8(buffer, QByteArrayView());
        }
    });
    buffer.appendUtf8("\r\n");
}

class CsvFile {
public:
    explicit CsvFile(const QString &path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            fail();
    }

    void write(const QByteArray &bytes)
    {
        if (m_file.write(bytes) != bytes.size())
            fail();
    }

    void commit()
    {
        // QSaveFile::commit() does not notice a short write of its buffer's
        // last part (a full disk), so that is flushed and checked first.
        if (!m_file.flush() || !m_file.commit())
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        throw store::StoreError(QStringLiteral("CSVファイル「%1」へ書き込めませんでした。\n%2")
                                    .arg(m_file.fileName(), m_file.errorString()));
    }

    // Unless committed, the temporary file goes and the target stays untouched.
    QSaveFile m_file;
};

} // namespace

QString csvFileNameWithSuffix(const QString &chosenFileName)
{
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
    Cp932Buffer buffer;
    appendHeader(buffer, addresses.layout());
    // Rows are read by position: walking the cursor would make every view and
    // the photo table follow each of them.
    const int count = addresses.recordCount();
    for (int index = 0; index < count; ++index) {
        // Unless committed, the file goes with its temporary name.
        if (progress && index % 256 == 0 && !progress->setDone(index))
            return CsvExportSummary{path, buffer.replaced(), true};
        appendRecord(buffer, addresses, index);
        if (buffer.pendingSize() >= 64 * 1024)
            file.write(buffer.take());
    }
    if (progress && !progress->setDone(count))
        return CsvExportSummary{path, buffer.replaced(), true};
    file.write(buffer.take());
    file.commit();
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
