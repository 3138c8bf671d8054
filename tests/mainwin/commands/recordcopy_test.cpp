/*
 * Tests copyCurrentRecord, which turns the record on show into a new one that is not stored yet.
 * Each test stores a record through the fixture, brings the dataset into some state by an edit or
 * a filter where it needs one, and then copies. What follows is read back from the same dataset:
 * its state, the values of its buffer and the number of stored rows. The cases cover which fields
 * are carried, how the mark on the name is cut to the column, and what becomes of a pending edit
 * when it can or cannot be stored.
 */
#include "addressbookfixture.h"
#include "mainwin/commands/recordcopy.h"
#include "mainwin/commands/selectionfilter.h"

using namespace mainwin;
using store::Dataset;

namespace {

// Compared as a whole with what the prompter collected, so a change of the program's wording has
// to be repeated here.
const QString kNameMissing = QStringLiteral("「氏名」が入力されていません。");

class RecordCopy : public AddressBookTest {
protected:
    // Fills the fields with values that are not null, including those the copy has to leave out,
    // such as Renban and Gazou. If they were empty in the source, their null check after the copy
    // would prove nothing.
    void addFullRecord()
    {
        addRecord(QStringLiteral("山田太郎"), {{"Hurigana", QStringLiteral("ヤマダ タロウ")},
                                               {"SimeiKeisho", QStringLiteral("様")},
                                               {"Renmei", QStringLiteral("花子")},
                                               {"RenmeiKeisho", QStringLiteral("様")},
                                               {"YubinBango", QStringLiteral("100-0001")},
                                               {"Jusho1", QStringLiteral("東京都千代田区千代田")},
                                               {"Jusho2", QStringLiteral("1-1")},
                                               {"TelNumber", QStringLiteral("03-1111-2222")},
                                               {"KeitaiNumber", QStringLiteral("090-1111-2222")},
                                               {"FaxNumber", QStringLiteral("03-1111-3333")},
                                               {"EMail", QStringLiteral("taro@example.jp")},
                                               {"Kaishamei", QStringLiteral("春楡商事")},
                                               {"KaishaHurigana", QStringLiteral("ハルニレショウジ")},
                                               {"Busho1", QStringLiteral("営業部")},
                                               {"Busho2", QStringLiteral("第一課")},
                                               {"Yakushokumei", QStringLiteral("課長")},
                                               {"KaishaYubin", QStringLiteral("530-0001")},
                                               {"KaishaJusho1", QStringLiteral("大阪府大阪市北区梅田")},
                                               {"KaishaJusho2", QStringLiteral("2-2")},
                                               {"KaishaTelNumber", QStringLiteral("06-1111-2222")},
                                               {"KaishaFaxNumber", QStringLiteral("06-1111-3333")},
                                               {"IsInsatu", true},
                                               {"Sohusaki", QStringLiteral("勤務先")},
                                               {"Tanjobi", QDate(1980, 2, 3)},
                                               {"Bikou", QStringLiteral("一行目\n二行目")},
                                               {"Renban", 7},
                                               {"Aidagara", QStringLiteral("友人")},
                                               {"Oboegaki", QStringLiteral("覚え")},
                                               {"Seibetu", QStringLiteral("男")},
                                               {"Sakuseibi", QDate(2001, 1, 1)},
                                               {"Kosinbi", QDate(2002, 2, 2)},
                                               {"Gazou", QByteArray("picture")}});
    }
};

TEST_F(RecordCopy, CarriesTheBufferFieldsAndLeavesTheRestToTheNewRecordRules)
{
    addFullRecord();
    const int rowsBefore = storedRowCount();
    // Taken before the copy, because afterwards value() reads the new record. The order is that of
    // the layout, so source[i] belongs to columns[i] in the loop below.
    std::vector<QVariant> source;
    for (const store::Column &column : addresses().layout().columns)
        source.push_back(addresses().value(column.name));

    ASSERT_TRUE(copyCurrentRecord(addresses()));

    // From here on the values read are those of the record being inserted.
    EXPECT_EQ(addresses().state(), Dataset::State::Insert);
    // Fields the new record has to start without. addFullRecord gives each of them a value except
    // Counter.
    const QStringList notCarried = {QStringLiteral("Counter"), QStringLiteral("Renban"), QStringLiteral("Aidagara"),
                                    QStringLiteral("Oboegaki"), QStringLiteral("Seibetu"), QStringLiteral("Kosinbi"),
                                    QStringLiteral("Gazou")};
    const std::vector<store::Column> &columns = addresses().layout().columns;
    // Walks the layout and not a list of names: a column added to the layout later falls into the
    // last branch and has to be carried, unless it is named above.
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString &name = columns[i].name;
        const QVariant copied = addresses().value(name);
        // The name gets the copy mark, and Sakuseibi becomes today's date instead of the
        // 2001-01-01 of the source.
        if (name == u"Simei")
            EXPECT_EQ(copied.toString(), QStringLiteral("山田太郎 (コピー)"));
        else if (name == u"Sakuseibi")
            EXPECT_EQ(copied.toDate(), kToday);
        else if (notCarried.contains(name))
            EXPECT_TRUE(copied.isNull()) << name.toStdString();
        else
            EXPECT_EQ(copied, source[i]) << name.toStdString();
    }
    // Not stored: the new record waits for the user.
    EXPECT_EQ(storedRowCount(), rowsBefore);
    // The pending insert is not counted yet, so the source is still the one record.
    EXPECT_EQ(addresses().recordCount(), 1);
    EXPECT_TRUE(prompter.messages.empty());
}

// One source record and the name its copy must show. The label becomes part of the test's name, so
// it must be unique and hold only ASCII letters, digits or underscores.
struct CopyCase {
    const char *label;
    QString name;
    QVariant birthday;
    QVariant remarks;
    QString copiedName;
};

// The fixture is not a parameterised one itself, so the parameter interface is mixed in beside it.
class CopiedValues : public RecordCopy, public ::testing::WithParamInterface<CopyCase> {};

// Birthday and remarks serve as input and as expectation, since the copy must hand them on
// unchanged, empty ones included. Only the name has an expected text of its own.
TEST_P(CopiedValues, KeepWhatTheColumnsHold)
{
    const CopyCase &c = GetParam();
    addRecord(c.name, {{"Tanjobi", c.birthday}, {"Bikou", c.remarks}});
    ASSERT_TRUE(copyCurrentRecord(addresses()));
    EXPECT_EQ(addresses().text(u"Simei"), c.copiedName);
    EXPECT_EQ(addresses().value(u"Tanjobi"), c.birthday);
    EXPECT_EQ(addresses().value(u"Bikou"), c.remarks);
    // Still null because the copy is not posted. Posting a pending edit sets this field to today,
    // as a test further down shows.
    EXPECT_TRUE(addresses().isNull(u"Kosinbi"));
}

// The name has room for 40 bytes, with two bytes for each Japanese character. 17 characters take
// 34 and leave 6 for the mark: the space and the bracket take one each, コ and ピ two each, so "ー)"
// is lost. 20 characters take all 40 and the copy has the same name as its source. In the two
// short cases the mark fits whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopiedValues,
    ::testing::Values(
        CopyCase{"emptyBirthdayAndRemarks", QStringLiteral("山田"), QVariant(), QVariant(), QStringLiteral("山田 (コピー)")},
        CopyCase{"datedWithRemarks", QStringLiteral("山田"), QDate(1899, 12, 31), QStringLiteral("備考"),
                 QStringLiteral("山田 (コピー)")},
        // 34 bytes of name leave 6 of the 9-byte marker.
        CopyCase{"markerPartlyCut", QString(17, u'山'), QVariant(), QVariant(), QString(17, u'山') + QStringLiteral(" (コピ")},
        CopyCase{"markerWhollyCut", QString(20, u'山'), QVariant(), QVariant(), QString(20, u'山')}),
    [](const auto &info) { return std::string(info.param.label); });

// The filter in force asks for both IsDispData and IsInsatu, so the copy has to carry the print
// flag to be counted beside its source once it is posted. Without it the user would store a copy
// that the current selection hides.
TEST_F(RecordCopy, TheCopyOfAPrintTargetStaysAPrintTarget)
{
    addRecord(QStringLiteral("山田"), {{"Hurigana", QStringLiteral("ヤマダ")}, {"IsInsatu", true}});
    ASSERT_TRUE(applySelection(addresses(), {true, true, Destination::Humon}));
    ASSERT_TRUE(copyCurrentRecord(addresses()));
    EXPECT_TRUE(addresses().boolean(u"IsInsatu"));
    ASSERT_TRUE(addresses().post());
    EXPECT_EQ(addresses().recordCount(), 2);
}

// The copy is taken from what the user has typed so far, not from the row as last stored. To do so
// the pending edit is posted before the insert begins.
TEST_F(RecordCopy, APendingEditIsCopiedWithItsValuesAndStored)
{
    addRecord(QStringLiteral("山田"));
    ASSERT_TRUE(addresses().edit());
    addresses().setText(u"Jusho1", QStringLiteral("入力中"));
    ASSERT_TRUE(copyCurrentRecord(addresses()));
    EXPECT_EQ(addresses().text(u"Jusho1"), QStringLiteral("入力中"));
    // Cancelling drops the copy alone and returns to the source. Its address is the typed one and
    // Kosinbi is today, which shows that the edit had really been stored.
    addresses().cancel();
    EXPECT_EQ(addresses().text(u"Simei"), QStringLiteral("山田"));
    EXPECT_EQ(addresses().text(u"Jusho1"), QStringLiteral("入力中"));
    EXPECT_EQ(addresses().date(u"Kosinbi"), kToday);
}

// The copy depends on the post of the edit. When that fails, the call returns false, the message
// has been shown once, and the user is still in the edit with the typed text in place.
TEST_F(RecordCopy, ARefusedPostOfThePendingEditBeginsNoCopy)
{
    addRecord(QStringLiteral("山田"));
    ASSERT_TRUE(addresses().edit());
    // A name of nothing but spaces counts as missing, which is what makes the post fail.
    addresses().setText(u"Simei", QStringLiteral("  "));
    EXPECT_FALSE(copyCurrentRecord(addresses()));
    EXPECT_EQ(prompter.texts(), QStringList({kNameMissing}));
    EXPECT_EQ(addresses().state(), Dataset::State::Edit);
    EXPECT_EQ(addresses().text(u"Simei"), QStringLiteral("  "));
    EXPECT_EQ(storedRowCount(), 1);
}

TEST_F(RecordCopy, WithNoRecordShownNothingHappens)
{
    addRecord(QStringLiteral("山田"));
    // The record was added without IsInsatu, so this filter hides it and leaves no current record
    // to copy. That is not an error for the user: the call returns false without a message and
    // begins no insert.
    ASSERT_TRUE(applySelection(addresses(), {true, true, Destination::Humon}));
    EXPECT_FALSE(copyCurrentRecord(addresses()));
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
    EXPECT_TRUE(prompter.messages.empty());
}

} // namespace
