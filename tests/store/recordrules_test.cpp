/*
 * Checks the rules that the data module puts on its address and photo tables: defaults, required
 * name, dates, order, filters, and the tie between a photo and its address. Tests drive the two
 * datasets through their editing states, where append, insert or edit begins a change, post stores
 * it and cancel drops it; moving away from a row posts it too. Photos depend on the current
 * address, so the position in the address table decides what the photo table shows and where a new
 * photo goes. Refusals are read from the prompter, which collects messages until it is cleared.
 */
#include "store/dtmjushoroku.h"
#include "tests/support/scriptedprompter.h"
#include "store/storeerror.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

const QString kNameMissing = QStringLiteral("「氏名」が入力されていません。");
const QString kNoAddressForPhoto = QStringLiteral("住所録に誰も登録されていませんので\n画像を追加できません。");
const QDate kToday(2026, 12, 16);

class RecordRules : public ::testing::Test {
protected:
    // A fixed day replaces the clock, so dates written by the module can be compared exactly.
    RecordRules() : dm(prompter, QString()) { dm.setToday([] { return kToday; }); }

    Dataset &addresses() { return dm.DBTableJushoroku(); }
    Dataset &photos() { return dm.DBTableGazou(); }

    // Leaves the new address current, and later steps rely on that. It uses EXPECT because the
    // ASSERT macros return without a value and so cannot stand in a function that returns one.
    qint64 addPerson(const QString &name, const QString &reading = QString())
    {
        EXPECT_TRUE(addresses().append());
        addresses().setText(u"Simei", name);
        addresses().setText(u"Hurigana", reading);
        EXPECT_TRUE(addresses().post());
        return addresses().integer(u"Counter");
    }

    // The photo goes to whichever address is current at the time of the call.
    void addPhoto(const QString &note)
    {
        ASSERT_TRUE(photos().append());
        photos().setText(u"Oboegaki", note);
        ASSERT_TRUE(photos().post());
    }

    TestProfile profile;
    ScriptedPrompter prompter;
    TDtmJushoroku dm;
};

} // namespace

TEST_F(RecordRules, NewAddressGetsItsDefaults)
{
    addresses().insert();
    EXPECT_EQ(addresses().state(), Dataset::State::Insert);
    // A new address counts as modified before anything is typed, so leaving it attempts a post. An
    // untouched photo row behaves differently and is simply dropped.
    EXPECT_TRUE(addresses().isModified());
    addresses().setText(u"Simei", QStringLiteral("山田太郎"));
    ASSERT_TRUE(addresses().post());

    EXPECT_EQ(addresses().text(u"Sohusaki"), QStringLiteral("自宅"));
    EXPECT_EQ(addresses().date(u"Sakuseibi"), kToday);
    EXPECT_TRUE(addresses().boolean(u"IsDispData"));
    EXPECT_FALSE(addresses().boolean(u"IsInsatu"));
    // The default is a stored false, not null, so a filter on the column can match it.
    EXPECT_FALSE(addresses().isNull(u"IsInsatu"));
    // The update date stays null until the address is edited for the first time.
    EXPECT_TRUE(addresses().isNull(u"Kosinbi"));
    EXPECT_EQ(addresses().recordCount(), 1);
}

TEST_F(RecordRules, EditingSetsTheUpdateDateEvenWhenNothingElseChanges)
{
    addPerson(QStringLiteral("山田太郎"));
    // A later day than the one of creation, so the two dates of the row can be told apart.
    dm.setToday([] { return QDate(2027, 1, 2); });
    ASSERT_TRUE(addresses().edit());
    // edit() sets the date itself, before any field is written, and that already makes the row
    // modified.
    EXPECT_EQ(addresses().date(u"Kosinbi"), QDate(2027, 1, 2));
    EXPECT_TRUE(addresses().isModified());
    addresses().setText(u"Simei", QStringLiteral("山田太郎"));
    ASSERT_TRUE(addresses().next()); // leaving the row stores it
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
    EXPECT_EQ(addresses().date(u"Kosinbi"), QDate(2027, 1, 2));
    EXPECT_EQ(addresses().date(u"Sakuseibi"), kToday);
}

// The label becomes part of the test name, so it may hold only letters, digits and underscores.
struct NameCase {
    const char *label;
    QString name;
    bool accepted;
};

class NameRequired : public RecordRules, public ::testing::WithParamInterface<NameCase> {};

// Only half-width blanks, tabs and line breaks are trimmed. A name made of ideographic spaces is
// accepted, so QString::trimmed(), which strips those as well, would change the rule.
TEST_P(NameRequired, ChecksTheTrimmedName)
{
    addresses().append();
    addresses().setText(u"Simei", GetParam().name);
    addresses().setText(u"Jusho1", QStringLiteral("東京都"));
    const bool posted = addresses().post();
    EXPECT_EQ(posted, GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(addresses().recordCount(), 1);
    } else {
        EXPECT_EQ(prompter.texts(), QStringList({kNameMissing}));
        // Refused: still inserting, with what was typed.
        EXPECT_EQ(addresses().state(), Dataset::State::Insert);
        EXPECT_EQ(addresses().text(u"Jusho1"), QStringLiteral("東京都"));
        EXPECT_EQ(addresses().recordCount(), 0);
    }
}

// The last argument names each case by its label instead of its index.
INSTANTIATE_TEST_SUITE_P(Names, NameRequired,
                         ::testing::Values(NameCase{"plain", QStringLiteral("山田"), true},
                                           NameCase{"ideographicSpaces", QStringLiteral("\u3000\u3000"), true},
                                           NameCase{"blanksAround", QStringLiteral(" \t山田\n"), true},
                                           NameCase{"empty", QString(), false},
                                           NameCase{"halfWidthSpaces", QStringLiteral("   "), false},
                                           NameCase{"tabsAndBreaks", QStringLiteral("\t\r\n"), false}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(RecordRules, ANewRowWithoutANameCannotBeLeftUntilDiscarded)
{
    addPerson(QStringLiteral("阿部"), QStringLiteral("アベ"));
    ASSERT_TRUE(addresses().insert());
    // Moving to another row first posts the current one. The post is refused for want of a name,
    // so the move fails and the row stays in Insert.
    EXPECT_FALSE(addresses().first());
    EXPECT_EQ(prompter.texts(), QStringList({kNameMissing}));
    EXPECT_EQ(addresses().state(), Dataset::State::Insert);

    // A refused post also stops a change of filter; the old one stays.
    prompter.clear();
    EXPECT_FALSE(addresses().setFilter(QString(), true));
    EXPECT_EQ(addresses().filterText(), QStringLiteral("[IsDispData] = True"));
    EXPECT_EQ(prompter.texts(), QStringList({kNameMissing}));

    // Discarding is the way out: the dataset returns to the stored row, and moving works again.
    addresses().cancel();
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
    EXPECT_EQ(addresses().text(u"Simei"), QStringLiteral("阿部"));
    EXPECT_TRUE(addresses().first());
}

TEST_F(RecordRules, AddressesComeInJapaneseReadingOrder)
{
    addPerson(QStringLiteral("渡辺"), QStringLiteral("ワタナベ"));
    addPerson(QStringLiteral("伊藤"), QStringLiteral("イトウ"));
    addPerson(QStringLiteral("加藤"), QStringLiteral("カトウ"));
    addPerson(QStringLiteral("ひらがな"), QStringLiteral("あおき")); // hiragana sorts with katakana
    // Without a reading the sort key is empty, which puts this address before all the others.
    addPerson(QStringLiteral("読みなし"));
    QStringList order;
    for (int i = 0; i < addresses().recordCount(); ++i)
        order << addresses().valueAt(i, addresses().layout().columnIndex(u"Simei")).toString();
    EXPECT_EQ(order, QStringList({QStringLiteral("読みなし"), QStringLiteral("ひらがな"), QStringLiteral("伊藤"),
                                  QStringLiteral("加藤"), QStringLiteral("渡辺")}));
}

TEST_F(RecordRules, RowsHiddenFromDisplayAreNotCounted)
{
    addPerson(QStringLiteral("山田"));
    addPerson(QStringLiteral("佐藤"));
    ASSERT_TRUE(addresses().edit());
    addresses().setBoolean(u"IsDispData", false);
    ASSERT_TRUE(addresses().post());
    EXPECT_EQ(addresses().recordCount(), 1);
    // Hiding 佐藤 made 山田 the current row, so this edit hides the second address.
    ASSERT_TRUE(addresses().edit());
    addresses().setBoolean(u"IsDispData", false);
    ASSERT_TRUE(addresses().post());
    EXPECT_EQ(addresses().recordCount(), 0);
    // With no row shown there is no current one, which the index tells by -1.
    EXPECT_EQ(addresses().currentIndex(), -1);
    // An empty filter also lifts the default one on IsDispData, so both hidden addresses come
    // back.
    ASSERT_TRUE(addresses().setFilter(QString(), true));
    EXPECT_EQ(addresses().recordCount(), 2);
}

TEST_F(RecordRules, EmptyDestinationPassesNoDestinationFilter)
{
    addPerson(QStringLiteral("山田"));
    ASSERT_TRUE(addresses().edit());
    // The default destination is removed on purpose. An empty field equals no value, so the
    // address fails the filter below, while 佐藤 still has the default and passes.
    addresses().clear(u"Sohusaki");
    ASSERT_TRUE(addresses().post());
    addPerson(QStringLiteral("佐藤"));
    ASSERT_TRUE(addresses().setFilter(QStringLiteral("([Sohusaki] = '自宅')"), true));
    EXPECT_EQ(addresses().recordCount(), 1);
    EXPECT_EQ(addresses().text(u"Simei"), QStringLiteral("佐藤"));
    ASSERT_TRUE(addresses().setFilter(QString(), true));
    EXPECT_EQ(addresses().recordCount(), 2);
}

TEST_F(RecordRules, TextIsCutToTheColumnSizeWhenWritten)
{
    addresses().append();
    // One character over the limit of 20. The other two columns hold three characters and one, so
    // 勤務先です becomes 勤務先 and 男性 becomes 男; the post succeeds without refusing or asking.
    addresses().setText(u"Simei", QString(21, QChar(u'山')));
    addresses().setText(u"Sohusaki", QStringLiteral("勤務先です"));
    addresses().setText(u"Seibetu", QStringLiteral("男性"));
    ASSERT_TRUE(addresses().post());
    EXPECT_EQ(addresses().text(u"Simei"), QString(20, QChar(u'山')));
    EXPECT_EQ(addresses().text(u"Sohusaki"), QStringLiteral("勤務先"));
    EXPECT_EQ(addresses().text(u"Seibetu"), QStringLiteral("男"));
}

TEST_F(RecordRules, PhotoIsRefusedWhenTheSelectionShowsNoAddress)
{
    // There is no address at all yet, so a photo would have no owner.
    ASSERT_FALSE(photos().append());
    EXPECT_EQ(prompter.texts(), QStringList({kNoAddressForPhoto}));
    EXPECT_EQ(photos().state(), Dataset::State::Browse);

    addPerson(QStringLiteral("山田"));
    // The address exists but IsInsatu defaults to false, so the filter shows none. What counts is
    // the shown rows, not the stored ones.
    ASSERT_TRUE(addresses().setFilter(QStringLiteral("([IsInsatu] = True)"), true));
    prompter.clear();
    EXPECT_FALSE(photos().insert());
    EXPECT_EQ(prompter.texts(), QStringList({kNoAddressForPhoto}));
}

TEST_F(RecordRules, PhotosFollowTheCurrentAddressAndAreCounted)
{
    QStringList captions;
    QObject::connect(&dm, &TDtmJushoroku::photoCountChanged, [&](const QString &c) { captions << c; });
    // With no current address the caption has no number, which differs from the 0 of an address
    // without photos.
    EXPECT_EQ(dm.photoCountCaption(), QStringLiteral("枚数："));

    const qint64 first = addPerson(QStringLiteral("阿部"), QStringLiteral("アベ"));
    const qint64 second = addPerson(QStringLiteral("井上"), QStringLiteral("イノウエ"));
    // Adding 井上 made it current, so the first address has to be located again before its photos
    // are added.
    ASSERT_TRUE(addresses().locate(first));
    addPhoto(QStringLiteral("一枚目"));
    addPhoto(QStringLiteral("二枚目"));
    EXPECT_EQ(photos().integer(u"MasterCounter"), first);
    EXPECT_EQ(dm.photoCountCaption(), QStringLiteral("枚数：2"));

    // Moving the address alone swaps the photo list and its count; the photo table is not touched
    // here.
    ASSERT_TRUE(addresses().locate(second));
    EXPECT_EQ(photos().recordCount(), 0);
    EXPECT_EQ(dm.photoCountCaption(), QStringLiteral("枚数：0"));

    addPhoto(QStringLiteral("井上さん"));
    EXPECT_EQ(photos().integer(u"MasterCounter"), second);
    ASSERT_TRUE(addresses().locate(first));
    EXPECT_EQ(photos().recordCount(), 2);
    // After a change of address the photo table stands on the first photo of that address.
    EXPECT_EQ(photos().text(u"Oboegaki"), QStringLiteral("一枚目"));
    // Photo numbers are given in order across all addresses.
    ASSERT_TRUE(photos().last());
    EXPECT_EQ(photos().integer(u"Counter"), 2);

    // A begun photo row, and discarding it, refresh the count as well.
    captions.clear();
    ASSERT_TRUE(photos().append());
    photos().cancel();
    // One signal for beginning the row and one for dropping it. Both say 2, because a row that is
    // only begun is not counted.
    EXPECT_EQ(captions, QStringList({QStringLiteral("枚数：2"), QStringLiteral("枚数：2")}));
}

TEST_F(RecordRules, AnUntouchedPhotoRowIsDroppedNotStored)
{
    addPerson(QStringLiteral("阿部"));
    ASSERT_TRUE(photos().append());
    EXPECT_FALSE(photos().isModified());
    // Moving away drops the row since nothing was written to it, and the move itself succeeds.
    ASSERT_TRUE(photos().first());
    EXPECT_EQ(photos().recordCount(), 0);
}

TEST_F(RecordRules, DeletingAnAddressDeletesItsPhotosToo)
{
    const qint64 keep = addPerson(QStringLiteral("阿部"), QStringLiteral("アベ"));
    addPhoto(QStringLiteral("残る"));
    const qint64 gone = addPerson(QStringLiteral("井上"), QStringLiteral("イノウエ"));
    for (const char *note : {"1", "2", "3"})
        addPhoto(QString::fromLatin1(note));
    ASSERT_TRUE(addresses().locate(gone));
    ASSERT_TRUE(addresses().remove());

    // Asks the photo table directly, since the dataset shows only photos of the current address
    // and could not reveal rows left without an owner.
    SqliteStatement count = dm.database().prepare(QStringLiteral("SELECT MasterCounter FROM Gazou.Gazou"));
    std::vector<qint64> owners;
    while (count.step())
        owners.push_back(count.columnInt(0));
    EXPECT_EQ(owners, std::vector<qint64>({keep}));
    EXPECT_EQ(addresses().recordCount(), 1);
    // The remaining address becomes current, and the photo count follows it.
    EXPECT_EQ(addresses().integer(u"Counter"), keep);
    EXPECT_EQ(dm.photoCountCaption(), QStringLiteral("枚数：1"));
}

TEST_F(RecordRules, DeletingTheLastShownAddressLeavesNoCurrentRow)
{
    addPerson(QStringLiteral("山田"));
    ASSERT_TRUE(addresses().remove());
    EXPECT_EQ(addresses().recordCount(), 0);
    EXPECT_EQ(addresses().currentIndex(), -1);
    // With no current row there is nothing to delete, and the call reports that by returning
    // false.
    EXPECT_FALSE(addresses().remove());
}

TEST_F(RecordRules, EditingAnEmptyTableBeginsANewRow)
{
    // There is no row to edit, so edit() turns into an insert and fills in the same defaults.
    ASSERT_TRUE(addresses().edit());
    EXPECT_EQ(addresses().state(), Dataset::State::Insert);
    EXPECT_EQ(addresses().text(u"Sohusaki"), QStringLiteral("自宅"));
}

TEST_F(RecordRules, WritingOutsideEditingIsAnError)
{
    addPerson(QStringLiteral("山田"));
    // Adding a person ends in Browse, where fields can be read but not written. An unknown column
    // is an error even when reading.
    EXPECT_THROW(addresses().setText(u"Simei", QStringLiteral("x")), StoreError);
    EXPECT_THROW(addresses().value(u"NoSuchColumn"), StoreError);
}

// A photo needs a stored address to belong to: beginning one first stores the
// new address, or is refused with the address's own rule.
TEST_F(RecordRules, APhotoBegunOnANewAddressStoresTheAddressFirst)
{
    addPerson(QStringLiteral("阿部"), QStringLiteral("アベ"));
    ASSERT_TRUE(addresses().insert());
    addresses().setText(u"Simei", QStringLiteral("山田"));
    addresses().setText(u"Hurigana", QStringLiteral("ヤマダ"));

    // Beginning the photo posts the pending address, which gives it the stored key that the photo
    // refers to.
    ASSERT_TRUE(photos().append());
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
    EXPECT_EQ(addresses().text(u"Simei"), QStringLiteral("山田"));
    const qint64 owner = addresses().integer(u"Counter");
    // A real key shows that the address was stored before the photo row was begun.
    EXPECT_GT(owner, 0);
    photos().setText(u"Oboegaki", QStringLiteral("入学式"));
    ASSERT_TRUE(photos().post());
    EXPECT_EQ(photos().integer(u"MasterCounter"), owner);
    EXPECT_EQ(photos().recordCount(), 1);

    // A new address without a name cannot be stored, so no photo is begun for it.
    ASSERT_TRUE(addresses().insert());
    prompter.clear();
    // The pending address is posted first and fails for want of a name, so the message is the
    // address's own and not one about photos. The address stays in Insert.
    EXPECT_FALSE(photos().append());
    EXPECT_EQ(prompter.texts(), QStringList{kNameMissing});
    EXPECT_EQ(addresses().state(), Dataset::State::Insert);
    EXPECT_FALSE(photos().isEditing());
    // Neither through the picture of an empty photo list.
    EXPECT_FALSE(photos().edit());
    EXPECT_FALSE(photos().isEditing());
}
