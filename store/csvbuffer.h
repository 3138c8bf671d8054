#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace store {

// A CSV value in double quotes, its own quotes doubled, appended to utf8.
void appendQuotedCsv(QByteArray &utf8, QByteArrayView value);

// The text of a CSV file as the exports write it: collected as UTF-8 and raw
// bytes in file order, handed out as CP932 in large pieces (one conversion
// per line would cost more than the line), with a count of the characters
// CP932 cannot encode, written as "?".
class CsvBuffer {
public:
    void appendUtf8(QByteArrayView utf8) { m_utf8.append(utf8); }
    void append(char c) { m_utf8.append(c); }
    // Bytes that go out as they are (a picture's).
    void appendRaw(QByteArrayView bytes);
    // A value in double quotes, its own quotes doubled.
    void appendQuotedUtf8(QByteArrayView utf8) { appendQuotedCsv(m_utf8, utf8); }
    qsizetype pendingSize() const { return m_utf8.size() + m_bytes.size(); }
    // Enough gathered to be worth converting and writing out.
    bool holdsAPiece() const { return pendingSize() >= 64 * 1024; }
    int replaced() const { return m_replaced; }
    // The CP932 bytes so far; the buffer starts empty again.
    QByteArray take();

private:
    void encodePending();

    QByteArray m_utf8;
    QByteArray m_bytes;
    int m_replaced = 0;
};

} // namespace store
