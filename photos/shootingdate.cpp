#include "shootingdate.h"

#include <QTime>

namespace photos {

namespace {

// The number in text[from, from + length), which must be all ASCII digits.
int digitsAt(const QString &text, int from, int length, bool &ok)
{
    if (text.size() < from + length) {
        ok = false;
        return 0;
    }
    int value = 0;
    for (int i = from; i < from + length; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

QDate shootingDate(const QString &dateTimeOriginal)
{
    const QString &t = dateTimeOriginal;
    bool ok = true;
    const int year = digitsAt(t, 0, 4, ok);
    const int month = digitsAt(t, 5, 2, ok);
    const int day = digitsAt(t, 8, 2, ok);
    const int hour = digitsAt(t, 11, 2, ok);
    const int minute = digitsAt(t, 14, 2, ok);
    const int second = digitsAt(t, 17, 2, ok);
    const bool timeSeparated = t.size() >= 19 && t.at(13) == u':' && t.at(16) == u':';
    if (!ok || !timeSeparated || !QTime::isValid(hour, minute, second))
        return QDate();
    // QDate has a year 0 only as an invalid date, so the zeros of a camera
    // without a clock fall out here.
    return QDate(year, month, day);
}

} // namespace photos
