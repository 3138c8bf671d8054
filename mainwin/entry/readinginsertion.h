#pragma once

#include "inputmode.h"

#include <QString>

namespace mainwin {

// A reading as the reading field takes it: exactly one half-width or full-width
// space gives U+3000. Otherwise, in katakana or hiragana mode, it is trimmed of
// leading and trailing blanks and control characters (up to U+0020; full-width
// spaces stay) and mapped to full-width kana of that script; in any other mode it
// stays as delivered.
QString readingForField(const QString &reading, InputMode fieldMode);

struct FieldText {
    QString text;
    qsizetype caret = 0;
};

// The reading field's text with the reading put in at the caret; the caret then
// stands after the inserted reading.
FieldText insertReading(const QString &fieldText, qsizetype caret, const QString &reading, InputMode fieldMode);

} // namespace mainwin
