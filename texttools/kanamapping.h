#pragma once

#include <QString>

// Kana and width mapping for the reading fields, behaving like the Windows
// string mapping with LCMAP_FULLWIDTH and LCMAP_KATAKANA or LCMAP_HIRAGANA:
// half-width katakana (a letter followed by its voiced or semi-voiced mark
// included) become one full-width letter, the other script's kana are turned,
// and half-width ASCII becomes its full-width form (the space U+3000).
namespace texttools {

enum class KanaScript { Hiragana, Katakana };

// LCMAP_FULLWIDTH | LCMAP_KATAKANA or LCMAP_HIRAGANA.
QString fullWidthKana(const QString &text, KanaScript script);

// Only the kana of text become full-width katakana (hiragana and half-width
// katakana, with their sound marks); Latin letters, digits and symbols stay as
// typed. What a katakana field does to the text that arrives.
QString kanaToFullWidthKatakana(const QString &text);

// Hiragana and katakana letters (full- or half-width), the prolonged sound mark
// and the kana iteration marks: the characters a reading is written in.
bool isKana(QChar c);
bool isAllKana(const QString &text);

} // namespace texttools
