#include "texttools/addressfinder.h"
#include "store/dtmjushoroku.h"
#include "texttools/searchkey.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

using namespace store;
using namespace texttools;

namespace {

struct KeyCase {
    const char16_t *typed;
    const char16_t *key;
};

class SearchKeyTest : public ::testing::TestWithParam<KeyCase> {};

} // namespace

TEST_P(SearchKeyTest, TypedAndStoredFormsMeet)
{
    EXPECT_EQ(searchKey(QStringView(GetParam().typed)), QString::fromUtf16(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SearchKeyTest,
    ::testing::Values(KeyCase{u"やまだ　たろう", u"ヤマダタロウ"},      // hiragana, ideographic space
                      KeyCase{u"ﾔﾏﾀﾞ ﾀﾛｳ", u"ヤマダタロウ"},             // half-width kana, sound mark joined
                      KeyCase{u"ルーシー", u"ルーシー"},                  // the long-vowel mark is part of a reading
                      KeyCase{u"〒１２３－４５６７", u"1234567"},         // full-width postal code
                      KeyCase{u"(03) 1234‐5678", u"0312345678"},        // brackets, U+2010 hyphen
                      KeyCase{u"０９０−１２３４−５６７８", u"09012345678"}, // minus sign
                      KeyCase{u"ＡＢＣ商事", u"abc商事"},
                      KeyCase{u"いすゞ", u"イスヾ"},
                      KeyCase{u"山田・花子", u"山田花子"}));

namespace {

class AddressFinderTest : public ::testing::Test {
protected:
    qint64 add(std::initializer_list<std::pair<const char16_t *, const char16_t *>> values)
    {
        Dataset &t = dm.DBTableJushoroku();
        EXPECT_TRUE(t.append());
        for (const auto &[column, value] : values)
            t.setText(QStringView(column), QString::fromUtf16(value));
        EXPECT_TRUE(t.post());
        return t.integer(u"Counter");
    }

    TestProfile profile;
    ScriptedPrompter prompter;
    TDtmJushoroku dm{prompter, QString()};
};

} // namespace

TEST_F(AddressFinderTest, FindsByNameReadingPhoneAndPostalCodeWithStartsFirst)
{
    const qint64 yamada = add({{u"Simei", u"山田　太郎"}, {u"Hurigana", u"ヤマダ　タロウ"},
                               {u"YubinBango", u"123-4567"}, {u"TelNumber", u"03-1234-5678"}});
    const qint64 koyama = add({{u"Simei", u"小山田　花子"}, {u"Hurigana", u"オヤマダ　ハナコ"},
                               {u"KeitaiNumber", u"090-1111-2222"}, {u"Renmei", u"一郎"}});
    const qint64 office = add({{u"Simei", u"佐藤　次郎"}, {u"Hurigana", u"サトウ　ジロウ"}, {u"Sohusaki", u"勤務先"},
                               {u"Kaishamei", u"山田商事"}, {u"KaishaYubin", u"100-0001"},
                               {u"KaishaJusho1", u"千代田区千代田1-1"}});
    const AddressFinder finder = AddressFinder::read(dm.database());
    EXPECT_EQ(finder.size(), 3);

    struct Case {
        const char16_t *typed;
        std::vector<qint64> found;
    };
    const Case cases[] = {
        {u"やまだ", {yamada, koyama}},          // the reading's start before a match inside one
        {u"山田", {office, yamada, koyama}},    // name or company at a start, in reading order; each once
        {u"ﾊﾅｺ", {koyama}},
        {u"一郎", {koyama}},                    // the joint name
        {u"1234567", {yamada}},
        {u"〒１００", {office}},                // the workplace's postal code
        {u"5678", {yamada}},
        {u"090 1111", {koyama}},
        {u"鈴木", {}},
        {u"  ", {}},                            // nothing typed finds nothing, not everything
    };
    for (const Case &c : cases) {
        const FinderResult result = finder.find(QString::fromUtf16(c.typed), 50);
        EXPECT_EQ(result.counters, c.found) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(result.total, int(c.found.size()));
    }

    // The limit keeps the best, the total counts every one.
    const FinderResult limited = finder.find(QStringLiteral("山田"), 1);
    EXPECT_EQ(limited.counters, std::vector<qint64>{office});
    EXPECT_EQ(limited.total, 3);

    // Shown with the address the card would go to; a gone address is left out.
    const std::vector<FoundAddress> shown = AddressFinder::describe(dm.database(), {office, 999999, yamada});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (FoundAddress{office, QStringLiteral("佐藤　次郎"), QStringLiteral("サトウ　ジロウ"),
                                      QStringLiteral("100-0001"), QStringLiteral("千代田区千代田1-1")}));
    EXPECT_EQ(shown[1].postalCode, QStringLiteral("123-4567"));
}
