#pragma once

#include <QString>

namespace printing {

// How a vertical box prints an address: full-width letters and signs, kanji
// numerals for digits, and a long vowel mark for a hyphen, whose vertical
// form is the vertical bar hand-set addresses use ("1-2-3" gives 一ー二ー三).
QString convertForVertical(const QString &text);

} // namespace printing
