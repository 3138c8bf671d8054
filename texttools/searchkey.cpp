#include "searchkey.h"

#include "kanamapping.h"

namespace texttools {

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

} // namespace

QString searchKey(QStringView text)
{
    // Compatibility forms: full-width ASCII, half-width kana (with their sound
    // marks joined), the ideographic space.
    const QString folded =
        kanaToFullWidthKatakana(text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded());
    QString key;
    key.reserve(folded.size());
    for (const QChar c : folded) {
        if (!isLeftOut(c.unicode()))
            key.append(c);
    }
    return key;
}

} // namespace texttools
