#include "cp932.h"

#include "storeerror.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <vector>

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

namespace {

// What each byte and each pair of bytes decodes to, asked of iconv once per
// process: decoding then costs a lookup per character instead of a pass
// through iconv into UTF-8 and another from UTF-8 into UTF-16.
class DecodeTable {
public:
    static constexpr char16_t kInvalid = 0xFFFD;
    static constexpr char16_t kLead = 0xFFFF; // needs a second byte

    static const DecodeTable &get()
    {
        static const DecodeTable table;
        return table;
    }
    char16_t single(unsigned char byte) const { return m_single[byte]; }
    char16_t pair(unsigned char lead, unsigned char trail) const { return m_pairs[size_t(lead) * 256 + trail]; }

private:
    DecodeTable() : m_pairs(256 * 256, kInvalid)
    {
        Converter converter("UTF-16LE", "CP932");
        const auto ask = [&converter](const char *bytes, size_t size, char16_t &unit) {
            const char *in = bytes;
            size_t inLeft = size;
            QByteArray out;
            const bool whole = converter.convert(in, inLeft, out);
            if (!whole || out.size() != 2)
                return false;
            unit = char16_t(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
            return true;
        };
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            char16_t unit = 0;
            if (ask(&byte, 1, unit)) {
                m_single[size_t(b)] = unit;
                continue;
            }
            // A lead byte: iconv waits for the rest, which a pair gives it.
            bool anyPair = false;
            for (int t = 0; t < 256; ++t) {
                const char two[2] = {byte, char(t)};
                if (ask(two, 2, unit)) {
                    m_pairs[size_t(b) * 256 + size_t(t)] = unit;
                    anyPair = true;
                }
            }
            m_single[size_t(b)] = anyPair ? kLead : kInvalid;
        }
    }

    std::array<char16_t, 256> m_single{};
    std::vector<char16_t> m_pairs;
};

} // namespace

QString decode(QByteArrayView bytes)
{
    const DecodeTable &table = DecodeTable::get();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = in + bytes.size();
    while (in < end) {
        const char16_t unit = table.single(*in);
        if (unit != DecodeTable::kLead) {
            *out++ = QChar(unit);
            ++in;
            continue;
        }
        // An invalid pair, or a lead byte cut off at the end, gives U+FFFD for
        // the lead byte alone; the next byte is read on its own.
        const char16_t paired = in + 1 < end ? table.pair(in[0], in[1]) : DecodeTable::kInvalid;
        *out++ = QChar(paired);
        in += paired == DecodeTable::kInvalid ? 1 : 2;
    }
    text.truncate(out - text.constData());
    return text;
}

} // namespace store::cp932
