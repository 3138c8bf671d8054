/*
 * Turns the free-form cells of an imported file into fixed forms: readings, postal codes, yes/no
 * marks, dates and destinations. The functions keep no state between calls. Text that is not
 * understood comes back trimmed for a postal code, as an invalid QDate for a date, and as nullopt
 * for a mark or destination, so the caller can tell it from a real value.
 */
#include "valueforms.h"

#include "texttools/hanzenmark.h"
#include "texttools/kanamapping.h"

#include <QRegularExpression>

namespace importing {

namespace {

// Full-width ASCII to half-width, for telling marks and numbers apart.
QString narrowed(const QString &text)
{
    return texttools::ZenEisuToHan(text).trimmed();
}

// The long-vowel marks ー and ｰ count too, so 123ー4567 passes as a postal code.
bool isHyphenLike(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case u'－':
    case u'‐':
    case u'‑':
    case u'–':
    case u'—':
    case u'―':
    case u'ー':
    case u'−':
    case u'ｰ':
        return true;
    default:
        return false;
    }
}

} // namespace

QString katakanaReading(const QString &text)
{
    return texttools::kanaToFullWidthKatakana(text.trimmed());
}

// Collects the digits and ignores hyphens, spaces and 〒: "〒123 4567" gives 123-4567, 12345 gives
// 123-45, and 123 stays. Another character, or another number of digits, returns the text trimmed
// but otherwise unchanged.
QString postalCodeForm(const QString &text)
{
    QString digits;
    bool onlyCodeCharacters = true;
    for (const QChar c : text.trimmed()) {
        const int value = texttools::digitValue(c);
        if (value >= 0)
            digits += QChar(u'0' + value);
        else if (!(isHyphenLike(c) || c == u'〒' || c.isSpace()))
            onlyCodeCharacters = false;
    }
    if (!onlyCodeCharacters)
        return text.trimmed();
    if (digits.size() == 7)
        return digits.left(3) + u'-' + digits.mid(3);
    if (digits.size() == 3 || digits.size() == 5)
        return digits.size() == 3 ? digits : digits.left(3) + u'-' + digits.mid(3);
    return text.trimmed();
}

// The text is narrowed and lower-cased first, so the lists need only those forms. An empty cell is
// in neither list and gives nullopt, not false.
std::optional<bool> markValue(const QString &text)
{
    const QString t = narrowed(text).toLower();
    static const QStringList yes = {QStringLiteral("o"), QStringLiteral("○"), QStringLiteral("◯"), QStringLiteral("〇"),
                                    QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("y"),
                                    QStringLiteral("する"), QStringLiteral("はい"), QStringLiteral("済")};
    static const QStringList no = {QStringLiteral("x"), QStringLiteral("×"), QStringLiteral("✕"), QStringLiteral("0"),
                                   QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("n"),
                                   QStringLiteral("しない"), QStringLiteral("いいえ"), QStringLiteral("-")};
    if (yes.contains(t))
        return true;
    if (no.contains(t))
        return false;
    return std::nullopt;
}

namespace {

// yyyy/mm/dd (the book's own export) or yyyy-mm-dd: read without the general
// forms' regular expressions, which cost more than the rest of a row.
std::optional<QDate> plainDate(QStringView t)
{
    // The length is tested first, which keeps the indexes in range. Mixed separators, as in
    // 2024/01-05, are left to the general forms.
    if (t.size() != 10 || (t[4] != u'-' && t[4] != u'/') || t[7] != t[4])
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const qsizetype starts[3] = {0, 5, 8};
    const qsizetype lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (qsizetype i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    // A date of the right shape that does not exist, such as 2023-02-30, is returned as an invalid
    // QDate, and dateValue() does not try the other forms.
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

QDate dateValue(const QString &text)
{
    if (const std::optional<QDate> plain = plainDate(text))
        return *plain;
    // Drops a time of day: "2024-1-5 10:30" and "2024-1-5T10:30" both leave 2024-1-5.
    const QString t = narrowed(text).section(u' ', 0, 0).section(u'T', 0, 0);
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})[/.\\-年](\\d{1,2})[/.\\-月](\\d{1,2})日?$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    for (const QRegularExpression *form : {&ymd, &compact}) {
        const QRegularExpressionMatch m = form->match(t);
        if (m.hasMatch())
            return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    // Here the month comes first: 3/4/2024 is the 4th of March.
    const QRegularExpressionMatch m = mdy.match(t);
    if (m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    return QDate();
}

// Accepts the Japanese word, the English one in either case, or the number, and returns the
// Japanese word: "Work" and "2" both give 勤務先.
std::optional<QString> destinationValue(const QString &text)
{
    const QString t = narrowed(text).toLower();
    if (t == QStringLiteral("自宅") || t == QStringLiteral("home") || t == QStringLiteral("1"))
        return QStringLiteral("自宅");
    if (t == QStringLiteral("勤務先") || t == QStringLiteral("work") || t == QStringLiteral("2"))
        return QStringLiteral("勤務先");
    return std::nullopt;
}

} // namespace importing
