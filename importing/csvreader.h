#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace importing {

class TextFile;

// The separator of a CSV file's values.
enum class CsvDelimiter { Comma, Tab };

QChar delimiterChar(CsvDelimiter delimiter);
// Tab when the first line, outside quotes, holds more tabs than commas.
CsvDelimiter guessDelimiter(const QString &firstText);

// The records of a CSV file one at a time: values in double quotes may hold the
// separator, line breaks and doubled quotes; CRLF, LF and CR end a line. Every
// record must have as many values as the first (the header), empty values
// beyond it excepted (they are dropped); a record with another count, or a
// value or record beyond the limits (an unclosed quote
// would otherwise swallow the file), throws ImportError naming the record's
// number and the line it starts on. Empty lines are passed over.
class CsvReader {
public:
    // Reads the pieces that next() gives; a false return ends the input.
    using Source = std::function<bool(QString &piece)>;
    CsvReader(Source source, CsvDelimiter delimiter);
    // Reads the file from where it stands.
    CsvReader(TextFile &file, CsvDelimiter delimiter);

    // The next record; false at the end of the input.
    bool next(QStringList &values);
    // 1 for the header; the number of the record next() gave last.
    int recordNumber() const { return m_record; }
    // The line of the file the last record started on.
    int lineNumber() const { return m_recordLine; }

    static constexpr qsizetype kMaxRecordChars = 4 * 1024 * 1024;
    static constexpr qsizetype kMaxValues = 4096;

private:
    bool fill();
    bool readRecord(QStringList &values);
    static bool allEmptyFrom(const QStringList &values, qsizetype from);
    [[noreturn]] void fail(const QString &what) const;

    Source m_source;
    QChar m_delimiter;
    QString m_buffer;
    qsizetype m_pos = 0;
    bool m_ended = false;
    int m_record = 0;
    int m_line = 1;
    int m_recordLine = 1;
    qsizetype m_columns = -1;
};

} // namespace importing
