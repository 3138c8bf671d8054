#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

namespace yorimichi {

// Walks the lines of a text file in bytes, one block at a time, so that a file
// of any size takes no more memory than a block or its longest line.
// CR LF, LF and a lone CR each end a line; a line break at the very end does
// not start one more, empty line. In CP932 the bytes of CR and LF never occur
// inside a double-byte character, so the lines can be found before the text
// is decoded.
class TextLines {
public:
    static constexpr qsizetype kBlockSize = 64 * 1024;

    // Reads from the device's present position on.
    explicit TextLines(QIODevice &device, qsizetype blockSize = kBlockSize);

    // Puts the next line, without its break, into line; the view holds until
    // the next call. False at the end. Throws StoreError with the device's
    // error text when it cannot be read.
    bool next(QByteArrayView &line);

    // Whether the line last returned had a line break after it. Only the last
    // line of a text can lack one.
    bool lineEnded() const { return m_lineEnded; }

private:
    // Reads more of the device behind what is left; false at its end.
    bool fill();

    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_begin = 0; // first byte not yet returned
    qsizetype m_end = 0;   // end of the bytes read
    bool m_atEnd = false;
    bool m_lineEnded = true;
};

} // namespace yorimichi
