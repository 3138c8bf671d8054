#include "searchkey.h"

namespace store {

namespace {

bool isLeftOut(char16_t c)
{
    switch (c) {
    case u' ':
    case u'\t':
    case u'-':
    case u'(':
    case u')':
    case u'.':
    case u'〒':
    case u'・':
    case u'\u2212': // minus sign
        return true;
    default:
        // The dashes and hyphens of U+2010 to U+2015.
        return c >= 0x2010 && c <= 0x2015;
    }
}

char16_t asKatakana(char16_t c)
{
    // ぁ..ゖ and the iteration marks ゝゞ sit 0x60 below their katakana.
    if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
        return char16_t(c + 0x60);
    return c;
}

} // namespace

QString searchKey(QStringView text)
{
    // Compatibility forms: full-width ASCII, half-width kana (with their sound
    // marks joined), the ideographic space.
    const QString folded = text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    QString key;
    key.reserve(folded.size());
    for (const QChar c : folded) {
        if (!isLeftOut(c.unicode()))
            key.append(QChar(asKatakana(c.unicode())));
    }
    return key;
}

} // namespace store
