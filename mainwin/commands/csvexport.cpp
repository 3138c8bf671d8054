#include "csvexport.h"

#include "cp932.h"
#include "dataset.h"
#include "storeerror.h"
#include "workprogress.h"

#include <QFileInfo>
#include <QSaveFile>
#include <utility>

namespace mainwin {

namespace {

// Collects text and raw bytes in file order and hands out CP932 bytes, with a
// count of the characters that became "?".
class Cp932Buffer {
public:
    void append(QStringView text) { m_text += text; }
    void append(QChar c) { m_text += c; }
    void appendRaw(const QByteArray &bytes)
    {
        encodePending();
        m_bytes += bytes;
    }
    qsizetype pendingSize() const { return m_text.size() + m_bytes.size(); }
    int replaced() const { return m_replaced; }
    QByteArray take()
    {
        encodePending();
        return std::exchange(m_bytes, QByteArray());
    }

private:
    void encodePending()
    {
        if (m_text.isEmpty())
            return;
        int replaced = 0;
        m_bytes += store::cp932::encode(m_text, &replaced);
        m_replaced += replaced;
        m_text.clear();
    }

    QString m_text;
    QByteArray m_bytes;
    int m_replaced = 0;
};

void appendQuoted(Cp932Buffer &buffer, const QString &text)
{
    buffer.append(u'"');
    if (text.contains(u'"')) {
        QString doubled = text;
        buffer.append(doubled.replace(QStringLiteral("\""), QStringLiteral("\"\"")));
    } else {
        buffer.append(text);
    }
    buffer.append(u'"');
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
    buffer.append(u'"');
    buffer.appendRaw(bytes);
    buffer.append(u'"');
}

void appendHeader(Cp932Buffer &buffer, const store::TableLayout &layout)
{
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        if (i > 0)
            buffer.append(u',');
        appendQuoted(buffer, layout.columns[i].displayLabel());
    }
    buffer.append(u"\r\n");
}

void appendRecord(Cp932Buffer &buffer, const store::Dataset &addresses, int index)
{
    const std::vector<store::Column> &columns = addresses.layout().columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            buffer.append(u',');
        appendValue(buffer, columns[i], addresses.valueAt(index, int(i)));
    }
    buffer.append(u"\r\n");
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
                                                        WorkProgress *progress)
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
        if (progress && index % 256 == 0 && !progress->advance(index))
            return CsvExportSummary{path, buffer.replaced(), true};
        appendRecord(buffer, addresses, index);
        if (buffer.pendingSize() >= 64 * 1024)
            file.write(buffer.take());
    }
    if (progress && !progress->advance(count))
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
