#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The forms the card keeps its values in, made from what other programs write.
namespace importing {

// Full-width katakana: hiragana turned, half-width katakana widened
// (texttools::kanaToFullWidthKatakana, as a reading field does); other characters stay.
QString katakanaReading(const QString &text);

// 123-4567 from 1234567, １２３－４５６７, 〒123-4567 or 123 4567; three
// digits stay three. Anything else is kept as given, trimmed.
QString postalCodeForm(const QString &text);

// A print or display mark: o/x, ○/×, 1/0, TRUE/FALSE, yes/no, する/しない
// (either width, any case); nothing for anything else, an empty value included.
std::optional<bool> markValue(const QString &text);

// yyyy/M/d, yyyy-M-d, yyyy.M.d, yyyyMMdd, M/d/yyyy; a time after the date is
// ignored. Invalid for anything else, and for a date without a year.
QDate dateValue(const QString &text);

// 自宅 or 勤務先 from those words, home/work, or 1/2; nothing otherwise.
std::optional<QString> destinationValue(const QString &text);

} // namespace importing
