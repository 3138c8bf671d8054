#include "verticalconversion.h"

#include "texttools/hanzenmark.h"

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

// Every run of digits straight before 丁目 in the tens form; a run too long for
// it is left for the digit-by-digit conversion.
QString chomeNumbersInTensForm(const QString &text)
{
    static const QString chome = QStringLiteral("丁目");
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(chome); at >= 0; at = text.indexOf(chome, at + chome.size())) {
        qsizetype first = at;
        while (first > copied && texttools::digitValue(text.at(first - 1)) >= 0)
            --first;
        if (first == at || at - first > 4)
            continue;
        int number = 0;
        for (qsizetype i = first; i < at; ++i)
            number = number * 10 + texttools::digitValue(text.at(i));
        const QString tens = kanjiNumberInTensForm(number);
        if (tens.isEmpty())
            continue;
        out += QStringView(text).mid(copied, first - copied);
        out += tens;
        copied = at;
    }
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace

QString kanjiNumberInTensForm(int number)
{
    if (number < 1 || number > 9999)
        return {};
    static const char16_t digits[] = u"〇一二三四五六七八九";
    static const char16_t units[] = {u'千', u'百', u'十', 0};
    const int places[] = {1000, 100, 10, 1};
    QString out;
    for (int i = 0; i < 4; ++i) {
        const int d = number / places[i] % 10;
        if (d == 0)
            continue;
        // 十, 百 and 千 alone stand for one of them: 十一, not 一十一.
        if (d > 1 || units[i] == 0)
            out += QChar(digits[d]);
        if (units[i] != 0)
            out += QChar(units[i]);
    }
    return out;
}

QString convertForVertical(const QString &text, bool chomeInTensForm)
{
    const QString source = chomeInTensForm ? chomeNumbersInTensForm(text) : text;
    QString out = texttools::SujiToKansuji(texttools::HanEisuToZen(texttools::HanKanaToZen(source)));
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
