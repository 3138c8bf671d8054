#include "textencoding.h"

#include "store/cp932.h"

#include <QStringDecoder>

namespace importing {

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Cp932:
        return QStringLiteral("Shift_JIS (CP932)");
    case TextEncoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case TextEncoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252（西欧）");
    }
    return QString();
}

namespace {

// Valid UTF-8, where the sample may have cut the last sequence short.
bool looksLikeUtf8(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return true;
    for (qsizetype cut = 1; cut <= 3 && cut < bytes.size(); ++cut) {
        if (static_cast<unsigned char>(bytes[bytes.size() - cut]) < 0x80)
            return false;
        if (bytes.first(bytes.size() - cut).isValidUtf8())
            return true;
    }
    return false;
}

// 0x80 to 0x9F of Windows-1252; the five bytes it leaves undefined as U+FFFD.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// Bytes that make no CP932 character: a lead byte without its trail byte, or
// the bytes CP932 never uses. The sample's last bytes may be a character cut
// short, so they do not count.
bool cannotBeCp932(QByteArrayView bytes)
{
    const qsizetype end = bytes.size() - 1;
    for (qsizetype i = 0; i < end; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF))
            continue;
        if (b == 0x80 || b == 0xA0 || b >= 0xFD)
            return true;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return true;
        // The last row of CP932 ends at 0xFC4B: ü (0xFC) before a letter is Windows-1252.
        if (b == 0xFC && trail > 0x4B)
            return true;
        ++i;
    }
    return false;
}

} // namespace

EncodingGuess guessEncoding(QByteArrayView head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (head.startsWith("\xFF\xFE"))
        return {TextEncoding::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF"))
        return {TextEncoding::Utf16BE, 2};
    // Text of Latin letters in UTF-16 has a zero in every other byte.
    qsizetype zeroEven = 0, zeroOdd = 0;
    const qsizetype sample = std::min<qsizetype>(head.size(), 4096) & ~qsizetype(1);
    for (qsizetype i = 0; i < sample; ++i) {
        if (head[i] == '\0')
            (i % 2 == 0 ? zeroEven : zeroOdd) += 1;
    }
    if (sample >= 4) {
        if (zeroOdd * 4 > sample && zeroEven * 50 < sample)
            return {TextEncoding::Utf16LE, 0};
        if (zeroEven * 4 > sample && zeroOdd * 50 < sample)
            return {TextEncoding::Utf16BE, 0};
    }
    if (looksLikeUtf8(head))
        return {TextEncoding::Utf8, 0};
    return {cannotBeCp932(head) ? TextEncoding::Windows1252 : TextEncoding::Cp932, 0};
}

std::optional<QString> binaryRefusal(QByteArrayView head, TextEncoding encoding)
{
    const QString refusal = QStringLiteral("文字のファイルではないため読み込めません（画像や圧縮ファイルなどのようです）。");
    QString text;
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        StreamDecoder decoder(encoding);
        text = decoder.decode(head);
        break;
    }
    case TextEncoding::Utf8:
    case TextEncoding::Cp932:
    case TextEncoding::Windows1252:
        if (head.contains('\0'))
            return refusal;
        text = encoding == TextEncoding::Utf8    ? QString::fromUtf8(head)
               : encoding == TextEncoding::Cp932 ? store::cp932::decode(head)
                                                 : decodeWindows1252(head);
        break;
    }
    qsizetype controls = 0;
    qsizetype replaced = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n' && u != u'\f') || u == 0x7F)
            ++controls;
        else if (u == 0xFFFD)
            ++replaced;
    }
    if (controls > 0 && controls * 100 > text.size())
        return refusal;
    if (replaced * 10 > text.size() && text.size() > 16)
        return refusal;
    if (text.contains(QChar(0)))
        return refusal;
    return std::nullopt;
}

StreamDecoder::StreamDecoder(TextEncoding encoding) : m_encoding(encoding) {}

QString StreamDecoder::decode(QByteArrayView bytes)
{
    m_carry.append(bytes);
    qsizetype cut = m_carry.size();
    switch (m_encoding) {
    case TextEncoding::Cp932: {
        // A line feed is never the second byte of a CP932 character, so the
        // text up to the last one decodes on its own.
        const qsizetype lf = m_carry.lastIndexOf('\n');
        if (lf < 0)
            return QString();
        cut = lf + 1;
        break;
    }
    case TextEncoding::Windows1252:
        // One byte a character: every piece decodes whole.
        break;
    case TextEncoding::Utf8: {
        // Back to the start of a sequence the piece may have cut.
        qsizetype i = m_carry.size();
        for (int back = 0; back < 4 && i > 0; ++back) {
            const auto c = static_cast<unsigned char>(m_carry[i - 1]);
            if (c < 0x80)
                break;
            --i;
            if (c >= 0xC0) {
                cut = i;
                break;
            }
        }
        break;
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        cut &= ~qsizetype(1);
        // A high surrogate waits for its partner.
        if (cut >= 2) {
            const bool le = m_encoding == TextEncoding::Utf16LE;
            const auto hi = static_cast<unsigned char>(m_carry[cut - (le ? 1 : 2)]);
            if (hi >= 0xD8 && hi <= 0xDB)
                cut -= 2;
        }
        break;
    }
    }
    const QString text = [&] {
        const QByteArrayView part(m_carry.constData(), cut);
        switch (m_encoding) {
        case TextEncoding::Utf8:
            return QString::fromUtf8(part);
        case TextEncoding::Cp932:
            return store::cp932::decode(part);
        case TextEncoding::Windows1252:
            return decodeWindows1252(part);
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: {
            QStringDecoder decoder(m_encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                       : QStringConverter::Utf16BE,
                                   QStringConverter::Flag::Stateless);
            return QString(decoder.decode(part));
        }
        }
        return QString();
    }();
    m_carry.remove(0, cut);
    return text;
}

QString StreamDecoder::finish()
{
    if (m_carry.isEmpty())
        return QString();
    QString rest;
    switch (m_encoding) {
    case TextEncoding::Cp932:
        rest = store::cp932::decode(m_carry);
        break;
    case TextEncoding::Windows1252:
        rest = decodeWindows1252(m_carry);
        break;
    case TextEncoding::Utf8:
        rest = QString::fromUtf8(m_carry);
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        rest = QString(QChar(0xFFFD));
        break;
    }
    m_carry.clear();
    return rest;
}

} // namespace importing
