#include "verticalconversion.h"

#include "hanzenmark.h"

namespace printing {

namespace {

bool isHyphen(char16_t c)
{
    switch (c) {
    case u'-':
    case u'\uFF0D': // full-width hyphen-minus
    case u'\u2010': // hyphen
    case u'\u2011': // non-breaking hyphen
    case u'\u2012': // figure dash
    case u'\u2013': // en dash
    case u'\u2212': // minus sign
        return true;
    default:
        return false;
    }
}

} // namespace

QString convertForVertical(const QString &text)
{
    QString out = texttools::SujiToKansuji(texttools::HanEisuToZen(texttools::HanKanaToZen(text)));
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (isHyphen(u))
            c = QChar(u'ー');
        else if (u == u' ')
            c = QChar(u'\u3000');
        else if (u > 0x20 && u < 0x7F) // the signs the width conversion leaves half-width
            c = QChar(char16_t(u + 0xFEE0));
    }
    return out;
}

} // namespace printing
