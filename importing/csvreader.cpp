/*
 * Splits delimited text into records with a small state machine that looks at one character at a
 * time. Text arrives in pieces from a source callback; next() consumes the buffer and calls fill()
 * when it runs out, so a value or a quoted section may span pieces. The first record fixes the
 * number of columns that later records are held to. Errors leave through fail(), which relies on
 * the record number and starting line that next() sets before it reads anything.
 */
#include "csvreader.h"

#include "importerror.h"
#include "textfile.h"

namespace importing {

QChar delimiterChar(CsvDelimiter delimiter)
{
    return delimiter == CsvDelimiter::Tab ? QChar(u'\t') : QChar(u',');
}

// A doubled quote flips the flag twice and so leaves it as it was. For "a,b" in quotes followed by
// two tab-separated values, the comma is hidden and the count is 0 commas to 2 tabs, which gives
// Tab. A tie, including text with neither, gives Comma.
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

CsvReader::CsvReader(TextFile &file, CsvDelimiter delimiter)
    : CsvReader([&file](QString &piece) { return file.readPiece(piece); }, delimiter)
{
}

// Drops the consumed part before appending, so the buffer holds little more than the unread text
// and m_pos restarts at 0. An index into m_buffer taken before the call is stale afterwards.
bool CsvReader::fill()
{
    if (m_ended)
        return false;
    QString piece;
    if (!m_source(piece)) {
        m_ended = true;
        return false;
    }
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    m_buffer.append(piece);
    return true;
}

void CsvReader::fail(const QString &what) const
{
    // The description is put in last, so a percent sign inside it is not taken for a placeholder.
    throw ImportError(QStringLiteral("%1 行目（ファイルの %2 行目から）%3").arg(m_record).arg(m_recordLine).arg(what));
}

bool CsvReader::next(QStringList &values)
{
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    for (;;) {
        values.clear();
        QString value;
        State state = State::FieldStart;
        qsizetype chars = 0;
        bool any = false;
        m_recordLine = m_line;
        ++m_record;
        bool endOfRecord = false;
        while (!endOfRecord) {
            if (m_pos >= m_buffer.size() && !fill()) {
                if (state == State::Quoted)
                    fail(QStringLiteral("の引用符（\"）が閉じられていません。"));
                // No character was read for this record, so its number is taken back and the input
                // is over. Otherwise the break below keeps a last line that has no line break.
                if (!any && value.isEmpty() && values.isEmpty()) {
                    --m_record;
                    return false;
                }
                break;
            }
            const QChar c = m_buffer[m_pos++];
            any = true;
            if (++chars > kMaxRecordChars)
                fail(QStringLiteral("が長すぎます（引用符が閉じられていないかもしれません）。"));
            switch (state) {
            case State::Quoted:
                if (c == u'"') {
                    state = State::QuoteInQuoted;
                } else {
                    if (c == u'\n' || (c == u'\r' && (m_pos >= m_buffer.size() || m_buffer[m_pos] != u'\n')))
                        ++m_line;
                    value.append(c);
                }
                continue;
            case State::QuoteInQuoted:
                // A second quote stands for one literal quote: "a""b" in the file yields a"b. Any
                // other character means the quoted part has closed, and it is handled below like
                // unquoted text.
                if (c == u'"') {
                    value.append(c);
                    state = State::Quoted;
                    continue;
                }
                state = State::Unquoted; // text after the closing quote is kept as it stands
                break;
            case State::FieldStart:
                if (c == u'"') {
                    state = State::Quoted;
                    continue;
                }
                state = State::Unquoted;
                break;
            case State::Unquoted:
                break;
            }
            if (c == m_delimiter) {
                values.append(std::move(value));
                value = QString();
                state = State::FieldStart;
                if (values.size() > kMaxValues)
                    fail(QStringLiteral("の値が多すぎます。"));
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r') {
                    // The LF of a CRLF may lie in the next piece, so more is fetched before
                    // looking. Without this, the LF would start a record of its own and raise the
                    // line count a second time.
                    if (m_pos >= m_buffer.size())
                        fill();
                    if (m_pos < m_buffer.size() && m_buffer[m_pos] == u'\n')
                        ++m_pos;
                }
                ++m_line;
                endOfRecord = true;
            } else {
                value.append(c);
            }
        }
        values.append(std::move(value));
        // An empty line holds no record.
        if (values.size() == 1 && values.first().isEmpty() && m_columns != 1) {
            --m_record;
            if (m_ended && m_pos >= m_buffer.size())
                return false;
            continue;
        }
        if (m_columns < 0)
            m_columns = values.size();
        else if (values.size() != m_columns)
            fail(QStringLiteral("の値の数（%1）が見出しの列の数（%2）と違います。").arg(values.size()).arg(m_columns));
        return true;
    }
}

} // namespace importing
