#include "cp932.h"

#include "storeerror.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <iconv.h>

namespace store::cp932 {

namespace {

class Converter {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw StoreError(QStringLiteral("文字コード %1 から %2 への変換が使えません。")
                                 .arg(QLatin1StringView(from), QLatin1StringView(to)));
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts as much as it can; returns false when it stopped at an invalid
    // or unconvertible sequence (in then points at it).
    bool convert(const char *&in, size_t &inLeft, QByteArray &out)
    {
        char buffer[4096];
        while (inLeft > 0) {
            char *outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(m_cd, const_cast<char **>(&in), &inLeft, &outPtr, &outLeft);
            out.append(buffer, qsizetype(outPtr - buffer));
            if (rc == size_t(-1)) {
                if (errno == E2BIG)
                    continue;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_cd;
};

int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

int lookUpBmpWidth(char16_t unit)
{
    // 0 = not looked up yet; otherwise the byte count.
    static std::array<std::atomic<unsigned char>, 0x10000> widths{};
    unsigned char width = widths[unit].load(std::memory_order_relaxed);
    if (width != 0)
        return width;
    const QByteArray encoded = encode(QStringView(&unit, 1));
    width = (encoded == "?" && unit != u'?') ? 2 : (encoded.size() == 1 ? 1 : 2);
    widths[unit].store(width, std::memory_order_relaxed);
    return width;
}

} // namespace

int charBytes(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint >= 0xFF61 && codePoint <= 0xFF9F)
        return 1;
    if (codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 2;
    return lookUpBmpWidth(char16_t(codePoint));
}

namespace {

// Calls f(codePoint, unitsInText) for each character.
template <typename F>
void forEachCodePoint(QStringView text, F &&f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            if (!f(QChar::surrogateToUcs4(c, text[i + 1]), qsizetype(2)))
                return;
            i += 2;
        } else {
            if (!f(char32_t(c.unicode()), qsizetype(1)))
                return;
            ++i;
        }
    }
}

} // namespace

int byteLength(QStringView text)
{
    int total = 0;
    forEachCodePoint(text, [&](char32_t cp, qsizetype) {
        total += charBytes(cp);
        return true;
    });
    return total;
}

QString cutToBytes(const QString &text, int maxBytes)
{
    // Most texts are far below their limit: every character needs at most two bytes.
    if (text.size() * 2 <= maxBytes)
        return text;
    int used = 0;
    qsizetype keep = 0;
    forEachCodePoint(text, [&](char32_t cp, qsizetype units) {
        const int bytes = charBytes(cp);
        if (used + bytes > maxBytes)
            return false;
        used += bytes;
        keep += units;
        return true;
    });
    return keep == text.size() ? text : text.left(keep);
}

QByteArray encode(QStringView text, int *replaced)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    appendEncodedUtf8(utf8, out, replaced);
    return out;
}

void appendEncodedUtf8(QByteArrayView utf8, QByteArray &out, int *replaced)
{
    static thread_local Converter converter("CP932", "UTF-8");
    const char *in = utf8.data();
    size_t inLeft = size_t(utf8.size());
    int count = 0;
    while (!converter.convert(in, inLeft, out)) {
        const int skip = qMin<int>(utf8SequenceLength(static_cast<unsigned char>(*in)), int(inLeft));
        in += skip;
        inLeft -= size_t(skip);
        out.append('?');
        ++count;
    }
    if (replaced)
        *replaced = count;
}

QString decode(QByteArrayView bytes)
{
    static thread_local Converter converter("UTF-8", "CP932");
    QByteArray out;
    out.reserve(bytes.size() * 3 / 2);
    const char *in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    while (!converter.convert(in, inLeft, out)) {
        // An invalid byte, or a lead byte cut off at the end.
        ++in;
        --inLeft;
        out.append("\xEF\xBF\xBD");
    }
    return QString::fromUtf8(out);
}

} // namespace store::cp932
