#pragma once

#include "textencoding.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace importing {

// A text file from outside, read in pieces from the start: only a regular
// file is opened (a device or a pipe could hang the program), and only the
// first part of it is kept, for telling its encoding and for a preview.
// Failures throw ImportError naming the file.
class TextFile {
public:
    explicit TextFile(const QString &path);

    const QString &path() const { return m_path; }
    // The first bytes, at most kHeadBytes.
    const QByteArray &head() const { return m_head; }
    qint64 size() const { return m_size; }
    // Bytes read so far, for progress.
    qint64 position() const { return m_position; }

    // As guessed from the head, until set otherwise.
    TextEncoding encoding() const { return m_encoding; }
    // Starts reading again from the top in that encoding (a byte-order mark
    // of it is skipped).
    void setEncoding(TextEncoding encoding);

    // The next piece of text; false at the end of the file.
    bool readPiece(QString &text);
    // Raw bytes, for readers that decode per part (vCard), appended to what
    // the buffer holds; false at the end.
    bool appendBytes(QByteArray &buffer);

    static constexpr qint64 kHeadBytes = 64 * 1024;

private:
    void rewind();

    QString m_path;
    QFile m_file;
    QByteArray m_head;
    qint64 m_size = 0;
    qint64 m_position = 0;
    TextEncoding m_encoding = TextEncoding::Utf8;
    int m_bomBytes = 0;
    StreamDecoder m_decoder{TextEncoding::Utf8};
    bool m_finished = false;
};

} // namespace importing
