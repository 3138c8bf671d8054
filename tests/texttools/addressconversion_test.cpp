/*
 * Drives convertAddressLines over address records and checks which columns change, what they then
 * hold and which state the dataset is left in. The parameterised suite crosses each conversion
 * case with both address sides and fills the other side with a decoy text, so a conversion that
 * reaches too far shows up. The remaining tests vary the starting point instead: empty lines, no
 * record shown, a row still being inserted and a closed table. A successful conversion leaves its
 * changes pending in the dataset.
 */
#include "addressbookfixture.h"
#include "texttools/addressconversion.h"
#include "store/cp932.h"

using namespace texttools;
using store::Dataset;

namespace {

QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

struct ConversionCase {
    const char *label;
    AddressConversion conversion;
    QString line1, line2;
    QString expected1, expected2;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConversionCase; without it a failure would dump the raw bytes of the struct.
void PrintTo(const ConversionCase &c, std::ostream *out)
{
    *out << c.label;
}

const ConversionCase kConversions[] = {
    {"HanToZen", AddressConversion::HanToZen, str(u"ｶﾞｰﾃﾞﾝ 1-2-3"), str(u"Abc ﾋﾞﾙ5F"),
     str(u"ガーデン １-２-３"), str(u"Ａｂｃ ビル５Ｆ")},
    {"ZenToHan", AddressConversion::ZenToHan, str(u"１－２　Ｂ"), str(u"ガーデン３０１"),
     str(u"1－2　B"), str(u"ｶﾞｰﾃﾞﾝ301")},
    {"ZenToKan", AddressConversion::ZenToKan, str(u"1丁目2-3"), str(u"ハイツ１０２"),
     str(u"一丁目二-三"), str(u"ハイツ一〇二")},
    {"KanToHan", AddressConversion::KanToHan, str(u"一丁目二-三"), str(u"一宮市二十三"),
     str(u"1丁目2-3"), str(u"1宮市2十3")},
    // 60 half-width digits would take 120 bytes full-width; the 60-byte column keeps 30.
    {"HanToZenCutToTheColumn", AddressConversion::HanToZen, QString(60, u'7'), QString(),
     QString(30, QChar(0xFF17)), QString()},
};

// The fixture already derives from testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in a second Test base.
class ConvertAddressLines : public AddressBookTest,
                            public ::testing::WithParamInterface<std::tuple<AddressSide, ConversionCase>> {};

TEST_P(ConvertAddressLines, RewritesOnlyTheLinesOfItsOwnAddress)
{
    const auto &[side, c] = GetParam();
    // Half-width kana, ASCII digits and a kanji numeral together: HanToZen, ZenToKan and KanToHan
    // would each visibly change this text if they touched the wrong side.
    const QString otherLine = str(u"ｱｲ1-2 一丁目");
    const bool home = side == AddressSide::Home;
    addRecord(QStringLiteral("山田"), {{"Jusho1", home ? c.line1 : otherLine},
                                       {"Jusho2", home ? c.line2 : otherLine},
                                       {"KaishaJusho1", home ? otherLine : c.line1},
                                       {"KaishaJusho2", home ? otherLine : c.line2}});

    ASSERT_TRUE(convertAddressLines(addresses(), side, c.conversion));

    const AddressLineColumns own = addressLineColumns(side);
    const AddressLineColumns other = addressLineColumns(home ? AddressSide::Work : AddressSide::Home);
    EXPECT_EQ(addresses().text(own.line1), c.expected1);
    EXPECT_EQ(addresses().text(own.line2), c.expected2);
    // Counted in CP932 bytes, not characters: thirty full-width sevens take 2 bytes each and fill
    // the 60 exactly.
    EXPECT_LE(store::cp932::byteLength(addresses().text(own.line1)), 60);
    EXPECT_EQ(addresses().text(other.line1), otherLine);
    EXPECT_EQ(addresses().text(other.line2), otherLine);
    // Left in editing, not posted, without a word.
    EXPECT_EQ(addresses().state(), Dataset::State::Edit);
    EXPECT_EQ(addresses().date(u"Kosinbi"), kToday);
    // The stored row still has the unconverted text, which proves that the new one exists only in
    // the pending edit.
    EXPECT_EQ(storedValue(QString(own.line1.toString())).toString(), c.line1);
    EXPECT_TRUE(prompter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertAddressLines,
                         ::testing::Combine(::testing::Values(AddressSide::Home, AddressSide::Work),
                                            ::testing::ValuesIn(kConversions)),
                         [](const auto &info) {
                             // The label becomes part of the test name, as in HomeHanToZen, so
                             // labels must be unique and made of letters, digits or underscores.
                             return std::string(std::get<0>(info.param) == AddressSide::Home ? "Home" : "Work")
                                    + std::get<1>(info.param).label;
                         });

class ConvertAddressLinesState : public AddressBookTest {};

TEST_F(ConvertAddressLinesState, EmptyLinesStayEmptyButEditingBegins)
{
    addRecord(QStringLiteral("山田"));
    ASSERT_EQ(addresses().state(), Dataset::State::Browse);
    ASSERT_TRUE(convertAddressLines(addresses(), AddressSide::Home, AddressConversion::HanToZen));
    EXPECT_EQ(addresses().state(), Dataset::State::Edit);
    EXPECT_TRUE(addresses().isModified());
    EXPECT_TRUE(addresses().isNull(u"Jusho1"));
    EXPECT_TRUE(addresses().isNull(u"Jusho2"));
}

TEST_F(ConvertAddressLinesState, WithNoRecordShownANewRecordBegins)
{
    addRecord(QStringLiteral("隠れた人"), {{"Jusho1", QStringLiteral("1-2")}});
    // The filter hides the only record, which was added without IsInsatu set, so the table has a
    // row but shows none.
    ASSERT_TRUE(addresses().setFilter(QStringLiteral("([IsInsatu] = True)"), true));
    ASSERT_EQ(addresses().recordCount(), 0);

    ASSERT_TRUE(convertAddressLines(addresses(), AddressSide::Work, AddressConversion::ZenToKan));
    EXPECT_EQ(addresses().state(), Dataset::State::Insert);
    EXPECT_EQ(addresses().text(u"Sohusaki"), QStringLiteral("自宅"));
    EXPECT_EQ(addresses().date(u"Sakuseibi"), kToday);
    EXPECT_TRUE(addresses().isNull(u"KaishaJusho1"));
    // The hidden record has 1-2 in this column; null here shows that the new row took nothing from
    // it.
    EXPECT_TRUE(addresses().isNull(u"Jusho1"));
    EXPECT_TRUE(addresses().isNull(u"Simei"));
}

TEST_F(ConvertAddressLinesState, ARowBeingInsertedStaysInserting)
{
    ASSERT_TRUE(addresses().insert());
    addresses().setText(u"Jusho2", QStringLiteral("3-4"));
    ASSERT_TRUE(convertAddressLines(addresses(), AddressSide::Home, AddressConversion::ZenToKan));
    EXPECT_EQ(addresses().state(), Dataset::State::Insert);
    EXPECT_EQ(addresses().text(u"Jusho2"), str(u"三-四"));
    // The row being inserted does not count as a record until it is posted.
    EXPECT_EQ(addresses().recordCount(), 0);
}

TEST_F(ConvertAddressLinesState, AClosedTableIsAnError)
{
    addresses().close();
    EXPECT_THROW(convertAddressLines(addresses(), AddressSide::Home, AddressConversion::HanToZen), store::StoreError);
}

} // namespace
