#pragma once

#include <QString>
#include <QStringView>

namespace texttools {

// The form in which what a user types is matched against what the book holds:
// full-width letters and digits as ASCII, half-width katakana and hiragana as
// full-width katakana, letters in one case, and without the spaces, hyphens,
// brackets and 〒 marks that a telephone number, a postal code or a name may
// be written with or without. Typing 「やまだ」 thus finds ヤマダ, 「0312345678」
// finds 03-1234-5678, and 「１２３４５６７」 finds 123-4567.
QString searchKey(QStringView text);

} // namespace texttools
