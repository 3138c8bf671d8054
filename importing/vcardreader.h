#pragma once

#include "importrecord.h"

#include <QByteArray>

namespace importing {

class TextFile;

// The cards of a vCard file (2.1, 3.0, 4.0) one at a time, as address
// records: N/FN, the readings (X-PHONETIC-*, SORT-AS, SOUND;X-IRMC-N,
// SORT-STRING), ADR of home and work, TEL, EMAIL, ORG, TITLE, BDAY, NOTE and
// an embedded PHOTO. Lines are unfolded, quoted-printable soft breaks joined;
// each value is decoded by its own CHARSET (Shift_JIS from older Japanese
// phones), else as UTF-8 where it is valid, else as CP932. A file in UTF-16 is
// read as text. A broken quoted-printable value, a card without END:VCARD or
// a line beyond the limit throws ImportError naming the card and line.
class VCardReader {
public:
    explicit VCardReader(TextFile &file);

    // The next card; false at the end of the file.
    bool next(SourceRecord &record);
    // Cards read so far.
    int cardCount() const { return m_card; }

    static constexpr qsizetype kMaxLineBytes = qsizetype(96) << 20;

private:
    // The next line as it stands in the buffer, valid until the next call.
    bool physicalLine(QByteArrayView &line);
    bool logicalLine(QByteArray &line, int &lineNumber);
    bool fill();

    TextFile &m_file;
    bool m_text = false; // UTF-16: read as text, handed on as UTF-8
    bool m_cp932Default = false;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_nextLf = -1; // the next LF at or after m_pos, or the buffer's size; -1: not looked for
    bool m_ended = false;
    int m_line = 0;
    QByteArray m_pending;
    bool m_hasPending = false;
    int m_pendingLine = 0;
    int m_card = 0;
};

} // namespace importing
