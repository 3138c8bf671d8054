/*
 * Checks how insertReading puts a captured reading into a field's text: it is converted to the
 * kana the field's mode asks for, placed at the caret, and the caret moves behind it. Each table
 * row gives the text and caret before and after, so one parameterised test covers every case.
 */
#include "mainwin/entry/readinginsertion.h"

#include <gtest/gtest.h>

using mainwin::InputMode;

namespace {

// Caret positions count QString characters, and the expected one counts the converted text:
// half-width ﾀﾞ is two characters, full-width ダ one.
struct InsertionCase {
    const char *name;
    const char *fieldText;
    qsizetype caret;
    const char *reading;
    InputMode mode;
    const char *expectedText;
    qsizetype expectedCaret;
};

class ReadingInsertion : public ::testing::TestWithParam<InsertionCase> {};

TEST_P(ReadingInsertion, PutsTheConvertedReadingAtTheCaret)
{
    const InsertionCase &c = GetParam();
    const mainwin::FieldText result = mainwin::insertReading(QString::fromUtf8(c.fieldText), c.caret,
                                                             QString::fromUtf8(c.reading), c.mode);
    EXPECT_EQ(result.text.toStdString(), c.expectedText);
    EXPECT_EQ(result.caret, c.expectedCaret);
}

// Half-width blanks and control characters around a reading go, while full-width spaces stay. A
// single space is kept as one full-width space, but two spaces add nothing. A caret past the end
// is brought back to it: 9 in a field of one character becomes 1, and one inserted kana makes it
// 2. In Off mode nothing is trimmed or converted, so " ﾀﾛｳ " goes in with all its 5 characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingInsertion,
    ::testing::Values(
        InsertionCase{"AppendedAfterEarlierReading", "ヤマダ", 3, "ﾀﾛｳ", InputMode::Katakana, "ヤマダタロウ", 6},
        InsertionCase{"HiraganaReadingInKatakanaField", "", 0, "やまだ", InputMode::Katakana, "ヤマダ", 3},
        InsertionCase{"HalfWidthSpace", "ヤマダ", 3, " ", InputMode::Katakana, "ヤマダ\u3000", 4},
        InsertionCase{"FullWidthSpace", "", 0, "\u3000", InputMode::Katakana, "\u3000", 1},
        InsertionCase{"SpaceInFieldWithoutMode", "", 0, " ", InputMode::None, "\u3000", 1},
        InsertionCase{"BlanksAroundAreTrimmed", "", 0, " ﾀﾛｳ ", InputMode::Katakana, "タロウ", 3},
        InsertionCase{"ControlCharactersAreTrimmed", "", 0, "\t\r\nﾀﾛｳ\x01", InputMode::Katakana, "タロウ", 3},
        InsertionCase{"FullWidthSpacesStay", "", 0, "\u3000ﾀﾛｳ\u3000", InputMode::Katakana, "\u3000タロウ\u3000", 5},
        InsertionCase{"InnerSpaceWidens", "", 0, "ﾔﾏﾀﾞ ﾀﾛｳ", InputMode::Katakana, "ヤマダ\u3000タロウ", 7},
        InsertionCase{"CaretAtStart", "タロウ", 0, "やまだ", InputMode::Katakana, "ヤマダタロウ", 3},
        InsertionCase{"CaretInside", "ヤマロウ", 2, "だた", InputMode::Katakana, "ヤマダタロウ", 4},
        InsertionCase{"CaretPastTheEnd", "ヤ", 9, "ま", InputMode::Katakana, "ヤマ", 2},
        InsertionCase{"HiraganaField", "", 0, " ﾀﾛｳ ", InputMode::Hiragana, "たろう", 3},
        InsertionCase{"OffFieldTakesItAsDelivered", "", 0, " ﾀﾛｳ ", InputMode::Off, " ﾀﾛｳ ", 5},
        InsertionCase{"BlankReadingAddsNothing", "ヤマダ", 3, "  ", InputMode::Katakana, "ヤマダ", 3}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
