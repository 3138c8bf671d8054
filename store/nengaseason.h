#pragma once

#include <QDate>
#include <QString>

namespace store {

// The New Year being prepared on a day: from October on, the coming one;
// until the end of September, the one of the same year (its replies are
// still being answered).
int seasonOf(const QDate &day);

// A New Year as the windows show it: 「2027年（令和9年）」. The era is the one
// in force on that New Year's Day, as the card itself would be dated: 2019
// is 平成31年 (令和 began on 1 May), 1989 is 昭和64年; 令和元年 never names a
// New Year. Before 1927 only the western year is shown.
QString seasonCaption(int year);

} // namespace store
