#include "nengaseason.h"

namespace store {

namespace {

struct Era {
    int firstNewYear; // the first year whose 1 January lies in the era
    int yearBefore;   // the western year before the era's first year
    const char16_t *name;
};

// Newest first. Every era since 1926 began after 1 January, so its first
// New Year is the year after it began and the one before is the old era's.
constexpr Era kEras[] = {
    {2020, 2018, u"令和"},
    {1990, 1988, u"平成"},
    {1927, 1925, u"昭和"},
};

} // namespace

int seasonOf(const QDate &day)
{
    return day.month() >= 10 ? day.year() + 1 : day.year();
}

QString seasonCaption(int year)
{
    for (const Era &era : kEras) {
        if (year >= era.firstNewYear)
            return QStringLiteral("%1年（%2%3年）").arg(year).arg(QString::fromUtf16(era.name)).arg(year - era.yearBefore);
    }
    return QStringLiteral("%1年").arg(year);
}

} // namespace store
