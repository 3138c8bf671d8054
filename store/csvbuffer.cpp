/*
 * Queues text as UTF-8 and encodes it to CP932 only when raw bytes arrive or the result is taken.
 */
#include "csvbuffer.h"

#include "cp932.h"

#include <utility>

namespace store {

void CsvBuffer::appendRaw(QByteArrayView bytes)
{
    // Text queued earlier must reach m_bytes first, or the raw bytes would overtake it.
    encodePending();
    m_bytes += bytes;
}

void appendQuotedCsv(QByteArray &utf8, QByteArrayView value)
{
    utf8 += '"';
    if (value.contains('"'))
        utf8 += value.toByteArray().replace("\"", "\"\"");
    else
        utf8 += value;
    utf8 += '"';
}

QByteArray CsvBuffer::take()
{
    encodePending();
    return std::exchange(m_bytes, QByteArray());
}

void CsvBuffer::encodePending()
{
    if (m_utf8.isEmpty())
        return;
    int replaced = 0;
    cp932::appendEncodedUtf8(m_utf8, m_bytes, &replaced);
    m_replaced += replaced;
    m_utf8.clear();
}

} // namespace store
