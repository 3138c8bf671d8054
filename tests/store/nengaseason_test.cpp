/*
 * Checks which New Year a day belongs to and how that year is captioned with its Japanese era.
 */
#include "store/nengaseason.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

struct SeasonCase {
    QDate day;
    int season;
};

struct CaptionCase {
    int year;
    const char *caption;
};

} // namespace

TEST(NengaSeason, OctoberTurnsToTheNextNewYear)
{
    // The pairs sit on both sides of each turn: 30 September 2026 still gives 2026, the next day
    // 2027, and January keeps that year.
    const SeasonCase cases[] = {
        {QDate(2026, 9, 30), 2026},  {QDate(2026, 10, 1), 2027}, {QDate(2026, 12, 31), 2027},
        {QDate(2027, 1, 1), 2027},   {QDate(2027, 6, 15), 2027}, {QDate(2028, 2, 29), 2028},
        {QDate(2019, 4, 30), 2019},  {QDate(2019, 10, 1), 2020},
    };
    for (const SeasonCase &c : cases)
        EXPECT_EQ(seasonOf(c.day), c.season) << c.day.toString(Qt::ISODate).toStdString();
}

TEST(NengaSeason, CaptionNamesTheEraOfNewYearsDay)
{
    // The era is the one in force on 1 January, so 2019 is still 平成31年 and 1989 still 昭和64年. 1926
    // gets no era at all.
    const CaptionCase cases[] = {
        {2027, "2027年（令和9年）"}, {2020, "2020年（令和2年）"}, {2019, "2019年（平成31年）"},
        {2018, "2018年（平成30年）"}, {1990, "1990年（平成2年）"}, {1989, "1989年（昭和64年）"},
        {1927, "1927年（昭和2年）"},  {1926, "1926年"},
    };
    for (const CaptionCase &c : cases)
        EXPECT_EQ(seasonCaption(c.year), QString::fromUtf8(c.caption)) << c.year;
}
