/*
 * Picks one usable JPEG out of the PHOTO values a card gathered. Each value is tried in order: its
 * encoding and first bytes decide whether it is base64, a data: URI, a reference to a picture
 * elsewhere or the file's own bytes. The resulting bytes must then pass a size limit and a check
 * of how a JPEG starts. A failed value yields the kind Other rather than an exception, so a bad
 * picture never stops the import of its card.
 */
#include "vcardphoto.h"

#include "photos/jpegcodec.h"
#include "photos/picturelimits.h"

#include <algorithm>
#include <array>

namespace importing {

namespace {

// A photo's base64 spread over folded lines, decoded in one pass: the value
// is most of a card's bytes. Anything but plain padded groups goes the long
// way, through Qt's strict decoder. A null array when it is not base64.
QByteArray base64Folded(QByteArrayView text)
{
    // Built at compile time. 0 to 63 are digits, -1 is a foreign character and -2 a blank; both
    // marks are negative, so one sign test tells digits from the rest.
    static constexpr auto kValues = [] {
        std::array<signed char, 256> values{};
        values.fill(-1);
        const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(digits[i])] = static_cast<signed char>(i);
        for (const char blank : {' ', '\t', '\r', '\n'})
            values[static_cast<unsigned char>(blank)] = -2;
        return values;
    }();
    // Room for the worst case: 3 bytes for each whole group of 4, and a padded tail adds at most
    // 2. The writes through o are unchecked and rely on this.
    QByteArray out(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    char *o = out.data();
    quint32 group = 0;
    int count = 0;
    qsizetype i = 0;
    const auto valueAt = [&](qsizetype at) { return kValues[static_cast<unsigned char>(text[at])]; };
    for (; i < text.size(); ++i) {
        // Whole groups at once: an unfolded value holds nothing else.
        while (count == 0 && i + 4 <= text.size()) {
            const int a = valueAt(i), b = valueAt(i + 1), c = valueAt(i + 2), d = valueAt(i + 3);
            // A negative value has its sign bit set and OR keeps it, so one test covers all four.
            // "TWFu" gives 19, 22, 5, 46, which pack into 0x4D616E, "Man".
            if ((a | b | c | d) < 0)
                break;
            const quint32 whole = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
            *o++ = char(whole >> 16);
            *o++ = char(whole >> 8);
            *o++ = char(whole);
            i += 4;
        }
        if (i == text.size())
            break;
        const signed char v = valueAt(i);
        // A blank may fall inside a group: group and count carry over it, and the fast loop
        // resumes once count is 0 again.
        if (v == -2)
            continue;
        if (v < 0)
            break;
        group = group << 6 | quint32(v);
        if (++count == 4) {
            *o++ = char(group >> 16);
            *o++ = char(group >> 8);
            *o++ = char(group);
            group = 0;
            count = 0;
        }
    }
    // Padding: "xx==" gives one byte, "xxx=" two; only blanks may follow.
    qsizetype padding = 0;
    bool rest = true;
    for (qsizetype j = i; j < text.size() && rest; ++j) {
        if (text[j] == '=')
            ++padding;
        else
            rest = kValues[static_cast<unsigned char>(text[j])] == -2;
    }
    // Digits left over must match the padding. "TQ==" leaves 12 bits, and dropping the low 4 gives
    // "M"; "TWE=" leaves 18 bits, and dropping the low 2 gives "Ma".
    if (rest && ((count == 0 && padding == 0) || (count == 2 && padding == 2) || (count == 3 && padding == 1))) {
        if (count == 2) {
            *o++ = char(group >> 4);
        } else if (count == 3) {
            *o++ = char(group >> 10);
            *o++ = char(group >> 2);
        }
        out.truncate(o - out.constData());
        return out;
    }
    QByteArray compact(text.size(), Qt::Uninitialized);
    const auto end = std::copy_if(text.begin(), text.end(), compact.begin(),
                                  [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; });
    compact.truncate(end - compact.begin());
    auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    return result ? std::move(*result) : QByteArray();
}

ImportedPhoto photoOf(const EncodedPhoto &photo)
{
    QByteArrayView data = photo.value;
    bool base64 = photo.encoding == "BASE64" || photo.encoding == "B";
    if (!base64 && photo.encoding != "QUOTED-PRINTABLE") {
        // Only the first 16 bytes are lowered, enough for each prefix tested, so that a long photo
        // is not copied to look at its start.
        const QByteArray head = data.first(std::min<qsizetype>(data.size(), 16)).toByteArray().toLower();
        if (head.startsWith("data:")) {
            const qsizetype comma = data.indexOf(',');
            if (comma < 0 || !data.first(comma).toByteArray().toLower().contains(";base64"))
                return {ImportedPhoto::Kind::Other, {}};
            data = data.sliced(comma + 1);
            base64 = true;
        } else if (head.startsWith("http:") || head.startsWith("https:") || head.startsWith("file:") ||
                   head.startsWith("cid:")) {
            // A picture elsewhere is not fetched.
            return {ImportedPhoto::Kind::Other, {}};
        } else {
            base64 = true; // 3.0 writers that leave out ENCODING=b
        }
    }
    // A quoted-printable value was already decoded by the card reader, so its bytes are the file
    // itself.
    const QByteArray bytes = base64 ? base64Folded(data) : photo.value;
    // Empty also stands for base64 that would not decode.
    if (bytes.isEmpty() || bytes.size() > photos::kMaxPictureFileBytes)
        return {ImportedPhoto::Kind::Other, {}};
    if (!photos::startsAsJpeg(bytes))
        return {ImportedPhoto::Kind::Other, {}};
    return {ImportedPhoto::Kind::Jpeg, bytes};
}

} // namespace

ImportedPhoto decodedPhoto(const std::vector<EncodedPhoto> &photos)
{
    ImportedPhoto photo;
    for (const EncodedPhoto &encoded : photos) {
        // Each try overwrites the last, so with no JPEG the result is the Other of the final
        // value, and with no values it stays as constructed.
        photo = photoOf(encoded);
        if (photo.kind == ImportedPhoto::Kind::Jpeg)
            break;
    }
    return photo;
}

} // namespace importing
