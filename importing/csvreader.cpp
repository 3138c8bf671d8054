/*
 * Splits text that arrives in pieces into CSV records, counting records and lines for its
 * messages. next() calls readRecord() for each record, passes over empty lines and holds later
 * rows to the width of the first. readRecord() runs a state machine over the buffer and calls
 * fill() when the buffer runs out. Buffer and position are members, so a value may straddle two
 * pieces and the next call goes on where the last one stopped.
 */
#include "csvreader.h"

#include "importerror.h"
#include "textfile.h"

#include <algorithm>

namespace importing {

QChar delimiterChar(CsvDelimiter delimiter)
{
    return delimiter == CsvDelimiter::Tab ? QChar(u'\t') : QChar(u',');
}

CsvDelimiter guessDelimiter(const QString &firstText)
{
    qsizetype commas = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : firstText) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u'\t')
            ++tabs;
    }
    return tabs > commas ? CsvDelimiter::Tab : CsvDelimiter::Comma;
}

CsvReader::CsvReader(Source source, CsvDelimiter delimiter)
    : m_source(std::move(source)), m_delimiter(delimiterChar(delimiter))
{
}

// The source keeps a reference to the file, so the file must outlive the reader.
CsvReader::CsvReader(TextFile &file, CsvDelimiter delimiter)
    : CsvReader([&file](QString &piece) { return file.readPiece(piece); }, delimiter)
{
}

bool CsvReader::fill()
{
    if (m_ended)
        return false;
    QString piece;
    if (!m_source(piece)) {
        m_ended = true;
        return false;
    }
    // Drops what was read, so the buffer holds just the unread rest and the new piece. This moves
    // the data: pointers and indexes into the buffer from before the call are no longer valid.
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    m_buffer.append(piece);
    return true;
}

void CsvReader::fail(const QString &what) const
{
    throw ImportError(QStringLiteral("%1 行目（ファイルの %2 行目から）%3").arg(m_record).arg(m_recordLine).arg(what));
}

bool CsvReader::next(QStringList &values)
{
    for (;;) {
        values.clear();
        // Line and number are set before reading so that fail() names this record and its first
        // line; the number is taken back when no record comes of it.
        m_recordLine = m_line;
        ++m_record;
        if (!readRecord(values)) {
            --m_record;
            return false;
        }
        // An empty line holds no record.
        if (values.size() == 1 && values.first().isEmpty() && m_columns != 1) {
            // In a file of one column an empty line is a record with an empty value, hence the
            // test of m_columns. Before the header m_columns is -1, so empty lines at the top are
            // skipped too.
            --m_record;
            if (m_ended && m_pos >= m_buffer.size())
                return false;
            continue;
        }
        if (m_columns < 0) {
            m_columns = values.size();
        } else if (values.size() > m_columns && allEmptyFrom(values, m_columns)) {
            // A separator at the end of every row (Google's Outlook CSV)
            // adds an empty value the header does not name: nothing is lost.
            values.resize(m_columns);
        } else if (values.size() != m_columns) {
            fail(QStringLiteral("の値の数（%1）が見出しの列の数（%2）と違います。").arg(values.size()).arg(m_columns));
        }
        return true;
    }
}

bool CsvReader::allEmptyFrom(const QStringList &values, qsizetype from)
{
    return std::all_of(values.begin() + from, values.end(), [](const QString &v) { return v.isEmpty(); });
}

// Spans of plain characters are copied at once: a record's characters are
// looked at one by one only to find where a span ends.
bool CsvReader::readRecord(QStringList &values)
{
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    QString value;
    State state = State::FieldStart;
    qsizetype chars = 0;
    bool any = false;
    const auto take = [&](qsizetype from, qsizetype to) {
        value.append(m_buffer.constData() + from, to - from);
        chars += to - from;
        if (chars > kMaxRecordChars)
            fail(QStringLiteral("が長すぎます（引用符が閉じられていないかもしれません）。"));
    };
    for (;;) {
        if (m_pos >= m_buffer.size() && !fill()) {
            if (state == State::Quoted)
                fail(QStringLiteral("の引用符（\"）が閉じられていません。"));
            // Nothing was read, so this is the end and not an empty record. Otherwise a last line
            // without a line break still counts: "a," gives "a" and an empty value.
            if (!any)
                return false;
            break;
        }
        any = true;
        const QChar *data = m_buffer.constData();
        const qsizetype end = m_buffer.size();
        switch (state) {
        case State::Quoted: {
            qsizetype i = m_pos;
            for (; i < end && data[i] != u'"'; ++i) {
                if (data[i] == u'\n' || (data[i] == u'\r' && (i + 1 >= end || data[i + 1] != u'\n')))
                    ++m_line;
            }
            take(m_pos, i);
            m_pos = i;
            if (i < end) {
                ++m_pos;
                state = State::QuoteInQuoted;
            }
            continue;
        }
        case State::QuoteInQuoted:
            if (data[m_pos] == u'"') {
                take(m_pos, m_pos + 1);
                ++m_pos;
                state = State::Quoted;
                continue;
            }
            state = State::Unquoted; // text after the closing quote is kept as it stands
            continue;
        case State::FieldStart:
            if (data[m_pos] == u'"') {
                ++m_pos;
                state = State::Quoted;
                continue;
            }
            // Set before the scan, since a piece may end inside the value; a quote at the start of
            // the next piece is then plain text and doesn't open a quoted part.
            state = State::Unquoted;
            break;
        case State::Unquoted:
            break;
        }
        qsizetype i = m_pos;
        while (i < end && data[i] != m_delimiter && data[i] != u'\r' && data[i] != u'\n')
            ++i;
        take(m_pos, i);
        m_pos = i;
        if (i == end)
            continue;
        const QChar c = data[m_pos++];
        if (c == m_delimiter) {
            values.append(std::move(value));
            value = QString();
            state = State::FieldStart;
            if (values.size() > kMaxValues)
                fail(QStringLiteral("の値が多すぎます。"));
            continue;
        }
        if (c == u'\r') {
            // The LF of a CRLF may be in the next piece; left there, it would read as an empty
            // line of its own.
            if (m_pos >= m_buffer.size())
                fill();
            if (m_pos < m_buffer.size() && m_buffer[m_pos] == u'\n')
                ++m_pos;
        }
        ++m_line;
        break;
    }
    values.append(std::move(value));
    return true;
}

} // namespace importing
