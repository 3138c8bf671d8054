/*
 * Opens a regular file, keeps its head for guessing the encoding, and reads on from behind the
 * byte-order mark. rewind() resets position, decoder and end flag together, so the constructor and
 * setEncoding() start alike. readPiece() and appendBytes() advance the same file position: what
 * one has read, the other will not see.
 */
#include "textfile.h"

#include "importerror.h"

#include <QFileInfo>
#include <algorithm>

namespace importing {

namespace {

constexpr qint64 kPieceBytes = 256 * 1024;

// A mark counts only for its own encoding: EF BB BF gives 3 for UTF-8 but 0 for CP932, where the
// three bytes are then decoded as text.
int bomLength(QByteArrayView head, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    case TextEncoding::Utf16LE:
        return head.startsWith("\xFF\xFE") ? 2 : 0;
    case TextEncoding::Utf16BE:
        return head.startsWith("\xFE\xFF") ? 2 : 0;
    case TextEncoding::Cp932:
    case TextEncoding::Windows1252:
        break;
    }
    return 0;
}

} // namespace

TextFile::TextFile(const QString &path) : m_path(path), m_file(path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw ImportError(QStringLiteral("ファイル %1 がありません。").arg(path));
    if (!info.isFile())
        throw ImportError(QStringLiteral("%1 はファイルではありません。").arg(path));
    if (!m_file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("ファイル %1 を開けません。\n%2").arg(path, m_file.errorString()));
    m_size = m_file.size();
    m_head = m_file.read(kHeadBytes);
    const EncodingGuess guess = guessEncoding(m_head);
    m_encoding = guess.encoding;
    rewind();
}

void TextFile::setEncoding(TextEncoding encoding)
{
    m_encoding = encoding;
    rewind();
}

void TextFile::rewind()
{
    m_bomBytes = bomLength(m_head, m_encoding);
    if (!m_file.seek(m_bomBytes))
        throw ImportError(QStringLiteral("ファイル %1 を読み込めません。\n%2").arg(m_path, m_file.errorString()));
    m_position = m_bomBytes;
    m_decoder = StreamDecoder(m_encoding);
    m_finished = false;
}

bool TextFile::appendBytes(QByteArray &buffer)
{
    const qsizetype held = buffer.size();
    buffer.resize(held + qsizetype(kPieceBytes));
    const qint64 read = m_file.read(buffer.data() + held, kPieceBytes);
    // Cut back to what was really read; a failed read returns -1 and leaves the buffer at its old
    // size.
    buffer.resize(held + qsizetype(std::max<qint64>(read, 0)));
    if (read <= 0) {
        if (read < 0 || m_file.error() != QFileDevice::NoError)
            throw ImportError(QStringLiteral("ファイル %1 を読み込めません。\n%2").arg(m_path, m_file.errorString()));
        return false;
    }
    m_position += read;
    return true;
}

bool TextFile::readPiece(QString &text)
{
    if (m_finished)
        return false;
    QByteArray bytes;
    // Empty text is not the end: the decoder may be holding back bytes, such as a CP932 piece
    // without a line feed.
    while (appendBytes(bytes)) {
        text = m_decoder.decode(bytes);
        bytes.resize(0);
        if (!text.isEmpty())
            return true;
    }
    m_finished = true;
    text = m_decoder.finish();
    return !text.isEmpty();
}

} // namespace importing
