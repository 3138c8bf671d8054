#include "textlines.h"

#include <cstring>

namespace yorimichi {

bool TextLines::next(QByteArrayView &line)
{
    if (m_pos >= m_text.size())
        return false;
    const char *begin = m_text.data() + m_pos;
    const size_t left = size_t(m_text.size() - m_pos);
    const auto *lf = static_cast<const char *>(std::memchr(begin, '\n', left));
    const size_t untilLf = lf ? size_t(lf - begin) : left;
    const auto *cr = static_cast<const char *>(std::memchr(begin, '\r', untilLf));

    size_t length = untilLf;
    size_t breakLength = lf ? 1 : 0;
    if (cr) {
        length = size_t(cr - begin);
        breakLength = (cr + 1 == lf) ? 2 : 1;
    }
    line = QByteArrayView(begin, qsizetype(length));
    m_pos += qsizetype(length + breakLength);
    return true;
}

int TextLines::count(QByteArrayView text)
{
    TextLines lines(text);
    QByteArrayView line;
    int n = 0;
    while (lines.next(line))
        ++n;
    return n;
}

} // namespace yorimichi
