#pragma once

#include <QDate>
#include <QString>

namespace photos {

// The shooting date of an EXIF DateTimeOriginal text "YYYY:MM:DD HH:MM:SS":
// year, month, day and time are taken from their fixed places, whatever
// stands between them, and must form a real date and time of day. Anything
// else (an empty, blank or zero text) gives an invalid date, which stores as
// no date.
QDate shootingDate(const QString &dateTimeOriginal);

} // namespace photos
