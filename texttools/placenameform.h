#pragma once

#include <QString>
#include <QStringView>

// The form in which place names are compared, the same for the postal table's
// towns and for a line someone typed: whatever does not change the place is
// folded away, so that the ways people really write an address meet the way
// Japan Post writes it.
namespace texttools {

// - blanks (half-width, ideographic, tabs) dropped;
// - half-width letters, digits and katakana made full-width; compatibility
//   ideographs (塚 U+FA10) read as their unified ones;
// - old and variant forms of kanji read as the common one (澤 as 沢, 﨑 as 崎);
// - ヶ, が and ガ read as ケ, ヱ and ヰ as エ and イ, ノ after a kanji as の;
// - 々 read as the character it repeats;
// - 大字 dropped (the table writes its towns without it), 番町 read as 番丁;
// - a kanji number written in digits ("二十一" as "２１", "北一条" as "北１条").
QString matchingForm(QStringView text);

// Whether matchingForm() may give anything but the text itself: most town
// names hold no character it changes.
bool mayChangeForMatching(QStringView text);

// The old or variant form of a kanji used in place names mapped to the common
// one; the character itself when it has none.
char16_t commonKanjiForm(char16_t c);

} // namespace texttools
