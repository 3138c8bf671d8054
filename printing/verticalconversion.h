#pragma once

#include <QString>

namespace printing {

// How a vertical box prints an address: full-width letters and signs, kanji
// numerals for digits, and a long vowel mark for a hyphen, whose vertical
// form is the vertical bar hand-set addresses use ("1-2-3" gives 一ー二ー三).
// chomeInTensForm writes the number of a 丁目 the way it is read (21丁目 gives
// 二十一丁目, 10丁目 十丁目); house and room numbers stay digit by digit (一〇三).
QString convertForVertical(const QString &text, bool chomeInTensForm = false);

// 1 to 9999 in the tens form (二十一, 百五, 千二百); empty outside that range.
QString kanjiNumberInTensForm(int number);

} // namespace printing
