#include "textlines.h"

#include "store/storeerror.h"

#include <QIODevice>

#include <cstring>

namespace yorimichi {

TextLines::TextLines(QIODevice &device, qsizetype blockSize)
    : m_device(device), m_buffer(qMax<qsizetype>(blockSize, 1), Qt::Uninitialized)
{
}

bool TextLines::next(QByteArrayView &line)
{
    for (;;) {
        const char *begin = m_buffer.constData() + m_begin;
        const size_t left = size_t(m_end - m_begin);
        const auto *lf = static_cast<const char *>(std::memchr(begin, '\n', left));
        const size_t untilLf = lf ? size_t(lf - begin) : left;
        const auto *cr = static_cast<const char *>(std::memchr(begin, '\r', untilLf));

        size_t length = 0;
        size_t breakLength = 0;
        if (cr && (size_t(cr - begin) + 1 < left || m_atEnd)) {
            // A CR ends the line; an LF right behind it belongs to the same break.
            length = size_t(cr - begin);
            breakLength = (cr + 1 == lf) ? 2 : 1;
        } else if (!cr && lf) {
            length = untilLf;
            breakLength = 1;
        } else if (m_atEnd) {
            if (left == 0)
                return false;
            length = left; // the last line, without a break
        } else {
            // No whole line in the buffer yet, or a CR whose next byte is unread.
            fill();
            continue;
        }
        line = QByteArrayView(begin, qsizetype(length));
        m_begin += qsizetype(length + breakLength);
        m_lineEnded = breakLength > 0;
        return true;
    }
}

bool TextLines::fill()
{
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, size_t(m_end - m_begin));
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_buffer.size())
        m_buffer.resize(m_buffer.size() * 2); // a line longer than the buffer
    const qint64 read = m_device.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (read < 0)
        throw store::StoreError(m_device.errorString());
    if (read == 0) {
        m_atEnd = true;
        return false;
    }
    m_end += qsizetype(read);
    return true;
}

} // namespace yorimichi
