#pragma once

#include <QByteArrayView>

namespace yorimichi {

// Walks the lines of a text in bytes. CR LF, LF and a lone CR each end a line;
// a line break at the very end does not start one more, empty line. In CP932
// the bytes of CR and LF never occur inside a double-byte character, so the
// lines can be found before the text is decoded.
class TextLines {
public:
    explicit TextLines(QByteArrayView text) : m_text(text) {}

    // Puts the next line, without its break, into line; false at the end.
    bool next(QByteArrayView &line);

    static int count(QByteArrayView text);

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

} // namespace yorimichi
