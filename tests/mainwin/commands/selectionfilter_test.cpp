/*
 * Tests how the two check boxes and the destination become a filter text, which records are shown
 * once it is applied, and which print buttons a destination enables. One table of twelve states
 * feeds two parameterised tests: the first compares the text alone, the second applies the
 * selection to six stored people and looks at the rows and the current record. The remaining
 * fixture tests applySelection where the table does not reach: no record passing, and a pending
 * edit or insert that has to be stored before the filter may change.
 */
#include "addressbookfixture.h"
#include "mainwin/commands/selectionfilter.h"

using namespace mainwin;

namespace {

// One state of the controls with its exact filter text, brackets and spaces included, and the
// people it leaves on show. The label names the test, so it has to be unique and made of ASCII
// letters, digits or underscores.
struct SelectionCase {
    const char *label;
    Selection selection;
    QString filterText;
    QStringList shown; // names in reading order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SelectionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SelectionCase &c, std::ostream *out)
{
    *out << c.label;
}

// The filter texts in the table spell these two values out, so they have to be changed together.
const QString kHome = QStringLiteral("自宅");
const QString kWork = QStringLiteral("勤務先");

// Every state of the two check boxes and the three radio buttons.
const SelectionCase kSelections[] = {
    {"dispHumon", {true, false, Destination::Humon}, QStringLiteral("([IsDispData] = True)"),
     {QStringLiteral("阿部"), QStringLiteral("伊藤"), QStringLiteral("岡田"), QStringLiteral("加藤")}},
    {"dispJitaku", {true, false, Destination::Jitaku}, QStringLiteral("([IsDispData] = True) and ([Sohusaki] = '自宅')"),
     {QStringLiteral("阿部")}},
    {"dispKinmusaki", {true, false, Destination::Kinmusaki},
     QStringLiteral("([IsDispData] = True) and ([Sohusaki] = '勤務先')"), {QStringLiteral("伊藤"), QStringLiteral("岡田")}},
    {"insatuHumon", {false, true, Destination::Humon}, QStringLiteral("([IsInsatu] = True)"),
     {QStringLiteral("阿部"), QStringLiteral("上田"), QStringLiteral("岡田")}},
    {"insatuJitaku", {false, true, Destination::Jitaku}, QStringLiteral("([IsInsatu] = True) and ([Sohusaki] = '自宅')"),
     {QStringLiteral("阿部"), QStringLiteral("上田")}},
    {"insatuKinmusaki", {false, true, Destination::Kinmusaki},
     QStringLiteral("([IsInsatu] = True) and ([Sohusaki] = '勤務先')"), {QStringLiteral("岡田")}},
    {"bothHumon", {true, true, Destination::Humon}, QStringLiteral("([IsDispData] = True) and ([IsInsatu] = True)"),
     {QStringLiteral("阿部"), QStringLiteral("岡田")}},
    {"bothJitaku", {true, true, Destination::Jitaku},
     QStringLiteral("([IsDispData] = True) and ([IsInsatu] = True) and ([Sohusaki] = '自宅')"), {QStringLiteral("阿部")}},
    {"bothKinmusaki", {true, true, Destination::Kinmusaki},
     QStringLiteral("([IsDispData] = True) and ([IsInsatu] = True) and ([Sohusaki] = '勤務先')"), {QStringLiteral("岡田")}},
    {"noneHumon", {false, false, Destination::Humon}, QString(),
     {QStringLiteral("阿部"), QStringLiteral("伊藤"), QStringLiteral("上田"), QStringLiteral("榎本"),
      QStringLiteral("岡田"), QStringLiteral("加藤")}},
    {"noneJitaku", {false, false, Destination::Jitaku}, QStringLiteral("([Sohusaki] = '自宅')"),
     {QStringLiteral("阿部"), QStringLiteral("上田")}},
    {"noneKinmusaki", {false, false, Destination::Kinmusaki}, QStringLiteral("([Sohusaki] = '勤務先')"),
     {QStringLiteral("伊藤"), QStringLiteral("榎本"), QStringLiteral("岡田")}},
};

class SelectionFilter : public AddressBookTest, public ::testing::WithParamInterface<SelectionCase> {
protected:
    void addPerson(const char *name, const char *reading, bool disp, bool insatu, const QString &destination)
    {
        addRecord(QString::fromUtf8(name), {{"Hurigana", QString::fromUtf8(reading)},
                                            {"IsDispData", disp},
                                            {"IsInsatu", insatu},
                                            {"Sohusaki", destination}});
    }

    // People are added in descending order of reading, so the ascending lists of the table can
    // only come from sorting, not from the order of storage. All four combinations of the two
    // flags occur. For example, IsInsatu with 自宅 keeps 阿部 and 上田, and asking for IsDispData as
    // well drops 上田.
    void fill()
    {
        addPerson("加藤", "カトウ", true, false, QString()); // no destination: shown only under "不問"
        addPerson("岡田", "オカダ", true, true, kWork);
        addPerson("榎本", "エノモト", false, false, kWork);
        addPerson("上田", "ウエダ", false, true, kHome);
        addPerson("伊藤", "イトウ", true, false, kWork);
        addPerson("阿部", "アベ", true, true, kHome);
    }

    // Reads the rows by index and does not move the current record, so the position can still be
    // checked afterwards.
    QStringList shownNames()
    {
        QStringList names;
        const int simei = addresses().layout().columnIndex(u"Simei");
        for (int i = 0; i < addresses().recordCount(); ++i)
            names << addresses().valueAt(i, simei).toString();
        return names;
    }
};

TEST_P(SelectionFilter, GivesTheFilterTextOfEachState)
{
    EXPECT_EQ(selectionFilterText(GetParam().selection), GetParam().filterText);
}

TEST_P(SelectionFilter, ShowsThePassingRecordsFromTheFirst)
{
    fill();
    // Stand on a record late in reading order, which many selections keep.
    ASSERT_TRUE(addresses().setFilter(QString(), true));
    // The filter was cleared just before, so all six are on show and the last one by reading is
    // 加藤.
    ASSERT_TRUE(addresses().last());
    ASSERT_EQ(addresses().text(u"Simei"), QStringLiteral("加藤"));

    ASSERT_TRUE(applySelection(addresses(), GetParam().selection));
    // Holds for noneHumon too: its text is empty, yet filtering stays switched on.
    EXPECT_TRUE(addresses().isFiltered());
    EXPECT_EQ(addresses().filterText(), GetParam().filterText);
    EXPECT_EQ(shownNames(), GetParam().shown);
    EXPECT_EQ(addresses().recordCount(), GetParam().shown.size());
    // The selection goes back to the top even when the record that was current still passes. With
    // dispHumon 加藤 would otherwise remain current at index 3.
    EXPECT_EQ(addresses().currentIndex(), 0);
    // Taking first() needs a list that is not empty, which holds for each entry of the table. A
    // selection that nothing passes has a test of its own below.
    EXPECT_EQ(addresses().text(u"Simei"), GetParam().shown.first());
}

INSTANTIATE_TEST_SUITE_P(States, SelectionFilter, ::testing::ValuesIn(kSelections),
                         [](const auto &info) { return std::string(info.param.label); });

// Jitaku enables the home buttons, Kinmusaki the work buttons and Humon both groups.
TEST(PrintButtons, FollowTheDestination)
{
    const QStringList homeButtons = {QStringLiteral("ButtonYokoJitaku"), QStringLiteral("ButtonTateJitaku"),
                                     QStringLiteral("JvHTButtonYokoAll"), QStringLiteral("JvHTButtonTateAll"),
                                     QStringLiteral("Buttonlabeljitaku")};
    const QStringList workButtons = {QStringLiteral("ButtonYokoKinmu"), QStringLiteral("ButtonTateKinmu"),
                                     QStringLiteral("ButtonYokoKinmuAll"), QStringLiteral("ButtonTateKinmuAll"),
                                     QStringLiteral("Buttonlabelkinmusaki")};
    const struct {
        Destination destination;
        bool home;
        bool work;
    } cases[] = {{Destination::Jitaku, true, false}, {Destination::Kinmusaki, false, true}, {Destination::Humon, true, true}};
    for (const auto &c : cases) {
        const QMap<QString, bool> enabled = printButtonsEnabled(c.destination);
        // Five home names, five work names and the list button make 11, so a name added to the map
        // without being listed here is noticed.
        EXPECT_EQ(enabled.size(), 11);
        // The list prints whatever the destination.
        EXPECT_TRUE(enabled.value(QStringLiteral("ButtonNengaList"), false));
        // The default is the opposite of what is expected, so a name absent from the map fails
        // instead of passing by chance.
        for (const QString &name : homeButtons)
            EXPECT_EQ(enabled.value(name, !c.home), c.home) << name.toStdString();
        for (const QString &name : workButtons)
            EXPECT_EQ(enabled.value(name, !c.work), c.work) << name.toStdString();
    }
}

class SelectionChange : public AddressBookTest {};

// The record lacks IsInsatu and is filtered out. Applying the selection still succeeds, and the
// index of -1 stands for no current record.
TEST_F(SelectionChange, WithNothingPassingThereIsNoCurrentRecord)
{
    addRecord(QStringLiteral("阿部"));
    ASSERT_TRUE(applySelection(addresses(), {true, true, Destination::Humon}));
    EXPECT_EQ(addresses().recordCount(), 0);
    EXPECT_EQ(addresses().currentIndex(), -1);
}

// The record passes only through the flag set in the pending edit. A count of 1 therefore shows
// that the edit was posted before the filter looked at the rows, and the dataset is back in
// Browse.
TEST_F(SelectionChange, APendingEditIsStoredFirst)
{
    addRecord(QStringLiteral("阿部"));
    ASSERT_TRUE(addresses().edit());
    addresses().setBoolean(u"IsInsatu", true);
    ASSERT_TRUE(applySelection(addresses(), {false, true, Destination::Humon}));
    EXPECT_EQ(addresses().state(), store::Dataset::State::Browse);
    EXPECT_EQ(addresses().recordCount(), 1);
}

// The insert has no name, so its post is refused and the selection is given up before it touches
// the filter. The text checked below is the one in force before the call, and the dataset stays in
// Insert so that the user can complete the record.
TEST_F(SelectionChange, ARefusedPostKeepsThePreviousFilter)
{
    addRecord(QStringLiteral("阿部"));
    ASSERT_TRUE(addresses().insert());
    EXPECT_FALSE(applySelection(addresses(), {false, false, Destination::Jitaku}));
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("「氏名」が入力されていません。")}));
    EXPECT_EQ(addresses().filterText(), QStringLiteral("[IsDispData] = True"));
    EXPECT_EQ(addresses().state(), store::Dataset::State::Insert);
}

} // namespace
