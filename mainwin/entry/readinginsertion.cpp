/*
 * Converts a reading to the script of its field and splices it into the field's text at the caret,
 * working on plain strings and leaving the widget to the caller.
 */
#include "readinginsertion.h"

#include "texttools/kanamapping.h"

#include <algorithm>

namespace mainwin {
namespace {

QString trimmedOfBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 0x20)
        ++first;
    while (last > first && text[last - 1].unicode() <= 0x20)
        --last;
    return text.sliced(first, last - first);
}

} // namespace

QString readingForField(const QString &reading, InputMode fieldMode)
{
    // Tested before the trimming, which would reduce a single U+0020 to nothing.
    if (reading == u" " || reading == QString(QChar(0x3000)))
        return QString(QChar(0x3000));
    switch (fieldMode) {
    case InputMode::Katakana:
        return texttools::fullWidthKana(trimmedOfBlanks(reading), texttools::KanaScript::Katakana);
    case InputMode::Hiragana:
        return texttools::fullWidthKana(trimmedOfBlanks(reading), texttools::KanaScript::Hiragana);
    case InputMode::Off:
    case InputMode::None:
        break;
    }
    return reading;
}

FieldText insertReading(const QString &fieldText, qsizetype caret, const QString &reading, InputMode fieldMode)
{
    const QString converted = readingForField(reading, fieldMode);
    // A caret outside the text goes to the nearer end. With AB, caret 1 and an unconverted x, the
    // result is AxB with caret 2.
    const qsizetype at = std::clamp<qsizetype>(caret, 0, fieldText.size());
    return {fieldText.first(at) + converted + fieldText.sliced(at), at + converted.size()};
}

} // namespace mainwin
