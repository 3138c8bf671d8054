/*
 * Runs whole imports of CSV and vCard files against a real address book and compares what the
 * database holds afterwards. A test usually writes a file into its own profile, has it inspected
 * into a source, hands that source to a preview or an import, and then reads the tables back with
 * plain SQL, so that a wrong summary and a wrong store are caught separately. The fixture supplies
 * the book, a scripted prompter and a fixed date; tests that need a second book build their own.
 * The failing and stopped runs share one rule: the book must hold exactly what it held before.
 */
#include "importfixtures.h"
#include "importing/addressimport.h"
#include "importing/importerror.h"
#include "importing/importsource.h"
#include "mainwin/commands/csvexport.h"
#include "photos/jpegcodec.h"
#include "store/addresslayouts.h"
#include "store/cp932.h"
#include "store/dtmjushoroku.h"
#include "store/progress.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>

using namespace importing;
using importfixtures::writeFile;

namespace {

// The data module's idea of today, so that the dates it stamps can be compared with the literal
// 2026-12-16 whatever day the tests run.
const QDate kToday(2026, 12, 16);

// Ends an import from inside its own progress reports, so the stop falls at a fixed report and not
// at a moment that depends on timing.
class StopAt final : public store::Progress {
public:
    explicit StopAt(int calls) : m_left(calls) {}
    int calls = 0;

protected:
    // The count goes up before the comparison, so StopAt(3) answers true to the first two reports
    // and false from the third on.
    bool doneChanged() override { return ++calls < m_left; }

private:
    int m_left;
};

// Members are built in the order they are declared and destroyed in reverse. The profile and the
// prompter therefore have to stay above dm, which is constructed with the prompter and must be
// gone before either of them.
class AddressImport : public ::testing::Test {
protected:
    AddressImport() : dm(prompter, QString()) { dm.setToday([] { return kToday; }); }

    // Goes through the dataset as a user's entry would, and returns the number of the new record.
    // The checks are EXPECT and not ASSERT because a fatal gtest assertion can only stand in a
    // function returning void.
    qint64 addPerson(const QString &name, const QString &code, const QString &reading = {}, const QString &tel = {})
    {
        store::Dataset &a = dm.DBTableJushoroku();
        EXPECT_TRUE(a.append());
        a.setText(u"Simei", name);
        a.setText(u"YubinBango", code);
        a.setText(u"Hurigana", reading);
        a.setText(u"TelNumber", tel);
        EXPECT_TRUE(a.post());
        return a.integer(u"Counter");
    }

    QString csv(const QString &name, const QString &text)
    {
        return writeFile(profile.path(name), text.toUtf8());
    }

    // Every stored address, a column's values in the order of their numbers.
    QStringList column(const char *name)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; pass only
        // literal names of the layout. NULL and empty text both come out as an empty string here,
        // so a test that must tell them apart has to look at the column type.
        store::SqliteStatement rows = dm.database().prepare(
            QStringLiteral("SELECT \"%1\" FROM \"Jusho\".\"Jusho\" ORDER BY Counter").arg(QString::fromLatin1(name)));
        QStringList values;
        while (rows.step())
            values << rows.columnValue(0).toString();
        return values;
    }

    // Each table read here lies in a schema of its own name, hence the one argument used twice.
    // The -1 can never equal an expected count, so a query without a row fails the test.
    int storedCount(const char *table = "Jusho")
    {
        store::SqliteStatement count = dm.database().prepare(
            QStringLiteral("SELECT COUNT(*) FROM \"%1\".\"%1\"").arg(QString::fromLatin1(table)));
        return count.step() ? int(count.columnInt(0)) : -1;
    }

    TestProfile profile;
    ScriptedPrompter prompter;
    store::TDtmJushoroku dm;
};

// Four rows with one case each: a home address with a print mark, a row without a name, a person
// whose name and code can match a stored address written with a space and without 〒, and a person
// with only a workplace address whose print mark is x.
const QString kMixedFile = QStringLiteral("氏名,郵便番号,住所1,勤務先名,勤務先〒,勤務先住所1,印刷\r\n"
                                          "山田　太郎,1000001,東京都千代田区,,,,○\r\n"
                                          ",1000002,名前のない行,,,,\r\n"
                                          "佐藤花子,〒150-0001,東京都渋谷区,,,,\r\n"
                                          "鈴木一郎,,,ハルニレ商事,5300001,大阪府大阪市北区,x\r\n");

// vCards with a photo each, but every fifth's is broken; photoOf gets the
// photo each name should end up with.
QByteArray cardsWithPhotos(int count, std::map<QString, QByteArray> &photoOf)
{
    QByteArray cards;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("写真%1").arg(i);
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name.toUtf8() + "\r\n";
        // Cards 4, 9, 14 and so on are the broken ones and get no entry in photoOf: of 700 cards,
        // 140 are broken and 560 are expected to keep a photo.
        if (i % 5 == 4) {
            cards += "PHOTO;ENCODING=b:ZZZZ!\r\n"; // not base64
        } else {
            // The width runs from 8 to 57, and a JPEG records its width, so a photo that slips to
            // a neighbouring card differs in its bytes and is noticed.
            photoOf[name] = importfixtures::jpeg(8 + i % 50, 8);
            cards += "PHOTO;ENCODING=b;TYPE=JPEG:" + importfixtures::foldedBase64(photoOf[name]) + "\r\n";
        }
        cards += "END:VCARD\r\n";
    }
    return cards;
}

} // namespace

TEST_F(AddressImport, NewAddressesGetTheDefaultsOfANewRecordAndTheSummaryCountsTheRest)
{
    // Stored with a space in the name, while the file has 佐藤花子 and 〒150-0001; the match must see
    // through both differences.
    addPerson(QStringLiteral("佐藤 花子"), QStringLiteral("150-0001"));
    const ImportSource source = inspectFile(csv(QStringLiteral("mixed.csv"), kMixedFile));
    const ImportResult result = runImport(dm, source, {});
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(importSummary(result.counts),
              QStringLiteral("2 件を読み込みました（1 件は重複のため省略、1 件は氏名がないため省略）。"));
    EXPECT_EQ(column("Simei"), (QStringList{QStringLiteral("佐藤 花子"), QStringLiteral("山田　太郎"), QStringLiteral("鈴木一郎")}));
    // mid(1) passes over the address stored beforehand and leaves the two new ones, 山田 and then
    // 鈴木, in file order.
    EXPECT_EQ(column("YubinBango").mid(1), (QStringList{QStringLiteral("100-0001"), QString()}));
    EXPECT_EQ(column("KaishaYubin").mid(1), (QStringList{QString(), QStringLiteral("530-0001")}));
    // 鈴木 has nothing but a workplace address, so the destination follows the address that is
    // filled; 山田 gets 自宅.
    EXPECT_EQ(column("Sohusaki").mid(1), (QStringList{QStringLiteral("自宅"), QStringLiteral("勤務先")}));
    EXPECT_EQ(column("IsInsatu").mid(1), (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(column("IsDispData").mid(1), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(column("Sakuseibi").mid(1), (QStringList{QStringLiteral("2026-12-16"), QStringLiteral("2026-12-16")}));
    // The window's cursor sees them at once.
    EXPECT_EQ(dm.DBTableJushoroku().recordCount(), 3);
}

// Google lists a contact's addresses in any order and says which is which:
// an office address alone must give a card sent to 勤務先, not printed as home.
TEST_F(AddressImport, AGoogleContactWhoseOnlyAddressIsWorkIsSentToTheWorkplace)
{
    const ImportSource source = inspectFile(csv(
        QStringLiteral("google.csv"),
        QStringLiteral("Given Name,Family Name,Address 1 - Type,Address 1 - Street,Address 1 - City,Address 1 - Region,"
                       "Address 1 - Postal Code,Address 2 - Type,Address 2 - Street\r\n"
                       "太郎,山田,Work,丸の内1-1,千代田区,東京都,1000005,,\r\n")));
    ASSERT_EQ(source.mapping.preset, CsvPreset::Google);
    // The preview says so before anything is stored.
    const ImportPreview preview = previewImport(dm, source, {});
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(preview.rows[0].record.text(Target::Sohusaki), QStringLiteral("勤務先"));
    // The file has no print column, yet the record carries a definite false and not an empty
    // value.
    EXPECT_EQ(preview.rows[0].record.fields[size_t(Target::IsInsatu)], QVariant(false));
    runImport(dm, source, {});
    // The file gives street, city and region in that order; the stored address puts them together
    // the Japanese way round, region first and without separators.
    EXPECT_EQ(column("KaishaJusho1"), QStringList{QStringLiteral("東京都千代田区丸の内1-1")});
    EXPECT_EQ(column("KaishaYubin"), QStringList{QStringLiteral("100-0005")});
    EXPECT_EQ(column("Jusho1"), QStringList{QString()});
    EXPECT_EQ(column("Sohusaki"), QStringList{QStringLiteral("勤務先")});
}

// A file without honorifics (a phone's, a western program's) must not give
// cards without 様; what a file says stays.
TEST_F(AddressImport, AMissingHonorificBecomesSama)
{
    const ImportSource source = inspectFile(csv(QStringLiteral("keisho.csv"),
                                                QStringLiteral("氏名,敬称,連名,連名敬称\r\n"
                                                               "山田　太郎,,花子,\r\n"
                                                               "佐藤　一郎,先生,,\r\n"
                                                               "ハルニレ商事,御中,恵,殿\r\n")));
    runImport(dm, source, {});
    EXPECT_EQ(column("SimeiKeisho"), (QStringList{QStringLiteral("様"), QStringLiteral("先生"), QStringLiteral("御中")}));
    // The second person has no joint name, so that honorific stays empty: 様 is filled in only
    // where there is a name for it to follow.
    EXPECT_EQ(column("RenmeiKeisho"), (QStringList{QStringLiteral("様"), QString(), QStringLiteral("殿")}));
}

TEST_F(AddressImport, TheDuplicatePolicyDecidesWhatAMatchDoes)
{
    // The file brings two rows that both match, so the three counts add up to 2 under each policy.
    // The telephone numbers 090-1 and 090-2 occur only in the file and show which stored records
    // it reached.
    struct Case {
        DuplicatePolicy policy;
        int added, updated, skipped;
        QStringList keitai; // of the stored addresses, by number
    } cases[] = {
        {DuplicatePolicy::Skip, 0, 0, 2, {QString(), QString()}},
        {DuplicatePolicy::AddAnyway, 2, 0, 0, {QString(), QString(), QStringLiteral("090-1"), QStringLiteral("090-2")}},
        {DuplicatePolicy::UpdateExisting, 0, 2, 0, {QStringLiteral("090-1"), QStringLiteral("090-2")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.policy));
        // A new profile and book for each policy; otherwise the addresses added by one case would
        // be matched again in the next. The profile is declared first so that it outlives the
        // book.
        TestProfile own;
        store::TDtmJushoroku book(prompter, QString());
        book.setToday([] { return kToday; });
        store::Dataset &a = book.DBTableJushoroku();
        // The second person is stored as 別名, so the name cannot match 鈴木花子 and only the reading
        // with the telephone is left: スズキ ハナコ against すずきはなこ, and 03-1111-2222 against 0311112222.
        for (const auto &[name, code, reading, tel] :
             {std::tuple{"山田太郎", "100-0001", "", ""}, std::tuple{"別名", "", "スズキ ハナコ", "03-1111-2222"}}) {
            ASSERT_TRUE(a.append());
            a.setText(u"Simei", QString::fromUtf8(name));
            a.setText(u"YubinBango", QString::fromUtf8(code));
            a.setText(u"Hurigana", QString::fromUtf8(reading));
            a.setText(u"TelNumber", QString::fromUtf8(tel));
            ASSERT_TRUE(a.post());
        }
        // One matches by name and code (written otherwise), one by reading and telephone.
        const QString path = writeFile(own.path(QStringLiteral("d.csv")),
                                       QStringLiteral("氏名,〒,ふりがな,電話,携帯\n山田 太郎,1000001,,,090-1\n"
                                                      "鈴木花子,,すずきはなこ,0311112222,090-2\n")
                                           .toUtf8());
        ImportOptions options;
        options.duplicates = c.policy;
        const ImportResult result = runImport(book, inspectFile(path), options);
        EXPECT_EQ(result.counts.added, c.added);
        EXPECT_EQ(result.counts.updated, c.updated);
        EXPECT_EQ(result.counts.duplicatesSkipped, c.skipped);
        store::SqliteStatement rows =
            book.database().prepare(QStringLiteral("SELECT KeitaiNumber, Kosinbi FROM Jusho.Jusho ORDER BY Counter"));
        QStringList keitai;
        while (rows.step()) {
            keitai << rows.columnText(0);
            // The date of change is looked at only where existing records were rewritten; there it
            // must be the module's today.
            if (c.policy == DuplicatePolicy::UpdateExisting) {
                EXPECT_EQ(rows.columnText(1), QStringLiteral("2026-12-16"));
            }
        }
        EXPECT_EQ(keitai, c.keitai);
    }
}

TEST_F(AddressImport, ACancelLeavesTheBookExactlyAsItWas)
{
    addPerson(QStringLiteral("前からいる人"), QString());
    // More rows than the reader runs ahead of the writer: it is waiting when the stop comes.
    QString text = QStringLiteral("氏名,電話\n");
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("人%1,03-%1\n").arg(i);
    const ImportSource source = inspectFile(csv(QStringLiteral("many.csv"), text));
    // The third progress report is the one refused, so the import has already made progress when
    // it is told to stop.
    StopAt stop(3);
    const ImportResult result = runImport(dm, source, {}, &stop);
    EXPECT_TRUE(result.cancelled);
    // The person entered beforehand is still there and nobody else is. The next check asks the
    // same of the window's dataset, which could otherwise go on showing rows that were taken back.
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(dm.DBTableJushoroku().recordCount(), 1);
}

TEST_F(AddressImport, AMalformedRowAnywhereLeavesTheBookAsItWas)
{
    QString text = QStringLiteral("氏名,電話\n");
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("人%1,03-%1\n").arg(i);
    text += QStringLiteral("壊れた,行,です\n");
    const ImportSource source = inspectFile(csv(QStringLiteral("bad.csv"), text));
    try {
        runImport(dm, source, {});
        // Reached only when nothing was thrown; FAIL leaves the test at once. An exception of
        // another type is not caught here and fails the test as well.
        FAIL() << "the malformed row was taken";
    } catch (const ImportError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("302 行目（ファイルの 302 行目から）の値の数（3）が見出しの列の数（2）と違います。"));
    }
    // The 300 good rows before the bad one must not remain either.
    EXPECT_EQ(storedCount(), 0);
}

TEST_F(AddressImport, AReadOnlyBookRefusesWithTheReadOnlyMessage)
{
    const ImportSource source = inspectFile(csv(QStringLiteral("mixed.csv"), kMixedFile));
    // Set after the file was inspected, so the refusal comes from the import and not from reading
    // the source.
    dm.DBTableJushoroku().setReadOnly(true);
    try {
        runImport(dm, source, {});
        FAIL() << "a read-only book was written";
    } catch (const ImportError &e) {
        EXPECT_EQ(e.message(), dm.readOnlyMessage());
        // Comparing with the module's own message would pass even if its wording went wrong, so
        // the fixed end of the sentence is checked too.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("は読み取り専用です。変更は保存できません。")));
    }
    EXPECT_EQ(storedCount(), 0);
}

TEST_F(AddressImport, PhotosGoIntoThePhotoTableAtTheSizeDialogsWidth)
{
    // At a width of 40 the first picture is halved to 40 by 20, keeping its proportions, while the
    // second at 20 by 10 already fits. A PNG makes the third case: the address is added, the photo
    // left out.
    const QByteArray wide = importfixtures::jpeg(80, 40);
    const QByteArray small = importfixtures::jpeg(20, 10);
    const QByteArray cards = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:写真大\r\nPHOTO;ENCODING=b;TYPE=JPEG:" +
                             importfixtures::foldedBase64(wide) +
                             "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:写真小\r\nPHOTO;ENCODING=b:" +
                             small.toBase64() +
                             "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:PNGの人\r\nPHOTO;ENCODING=b;TYPE=PNG:" +
                             importfixtures::png().toBase64() + "\r\nEND:VCARD\r\n";
    const ImportSource source = inspectFile(writeFile(profile.path(QStringLiteral("p.vcf")), cards));
    ImportOptions options;
    options.photoWidth = 40;
    const ImportResult result = runImport(dm, source, options);
    EXPECT_EQ(result.counts.added, 3);
    EXPECT_EQ(result.counts.photosAdded, 2);
    EXPECT_EQ(result.counts.photosLeftOut, 1);
    EXPECT_TRUE(importSummary(result.counts).endsWith(QStringLiteral("\n1 件は写真を読み込めなかったため、写真なしで読み込みました。")));

    store::SqliteStatement rows = dm.database().prepare(QStringLiteral(
        "SELECT j.Simei, g.Gazou FROM Gazou.Gazou g JOIN Jusho.Jusho j ON j.Counter = g.MasterCounter ORDER BY g.Counter"));
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnText(0), QStringLiteral("写真大"));
    // Only the size is compared, since a picture that was scaled and encoded again no longer has
    // the bytes of the file.
    EXPECT_EQ(photos::decodeJpeg(rows.columnBlob(1)).size(), QSize(40, 20));
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnBlob(1), small); // no wider than the width: stored as it came
    // No third row: the person with the PNG has an address but no entry in the photo table.
    EXPECT_FALSE(rows.step());
}

// Photos are decoded on other threads from the batch they were read into;
// over many batches each must still reach its own address, and a card
// whose photo is broken must not take a neighbour's.
TEST_F(AddressImport, PhotosOfManyBatchesReachTheirOwnAddresses)
{
    std::map<QString, QByteArray> photoOf;
    const QByteArray cards = cardsWithPhotos(700, photoOf);
    const ImportSource source = inspectFile(writeFile(profile.path(QStringLiteral("many.vcf")), cards));
    ImportOptions options;
    // Wider than the widest test photo, 57, so none is scaled and the stored bytes can be compared
    // with the originals.
    options.photoWidth = 400;
    const ImportResult result = runImport(dm, source, options);
    EXPECT_EQ(result.counts.added, 700);
    EXPECT_EQ(result.counts.photosAdded, int(photoOf.size()));
    EXPECT_EQ(result.counts.photosLeftOut, 700 - int(photoOf.size()));

    store::SqliteStatement rows = dm.database().prepare(QStringLiteral(
        "SELECT j.Simei, g.Gazou FROM Gazou.Gazou g JOIN Jusho.Jusho j ON j.Counter = g.MasterCounter"));
    size_t seen = 0;
    while (rows.step()) {
        ++seen;
        const auto expected = photoOf.find(rows.columnText(0));
        // Must be fatal: the next line follows the iterator, which would be invalid for a name
        // that should have no photo.
        ASSERT_NE(expected, photoOf.end()) << rows.columnText(0).toStdString();
        EXPECT_EQ(rows.columnBlob(1), expected->second) << rows.columnText(0).toStdString();
    }
    // The loop sees only the rows the join returns; without this count, missing photos would go
    // unnoticed.
    EXPECT_EQ(seen, photoOf.size());
}

// A stop while photos of the batches ahead are still being decoded.
TEST_F(AddressImport, ACancelAmongPhotosBeingDecodedLeavesTheBookAsItWas)
{
    std::map<QString, QByteArray> photoOf;
    const ImportSource source =
        inspectFile(writeFile(profile.path(QStringLiteral("stop.vcf")), cardsWithPhotos(3000, photoOf)));
    StopAt stop(2);
    const ImportResult result = runImport(dm, source, {}, &stop);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(storedCount(), 0);
    // Photos have a table of their own, so an empty address table does not yet show that none were
    // left behind.
    store::SqliteStatement photos = dm.database().prepare(QStringLiteral("SELECT COUNT(*) FROM Gazou.Gazou"));
    ASSERT_TRUE(photos.step());
    EXPECT_EQ(photos.columnInt(0), 0);
}

TEST_F(AddressImport, ThePreviewShowsEachRowAsItWillBeStoredAndWritesNothing)
{
    addPerson(QStringLiteral("佐藤花子"), QStringLiteral("150-0001"));
    const ImportSource source = inspectFile(csv(QStringLiteral("mixed.csv"), kMixedFile));
    const ImportPreview preview = previewImport(dm, source, {});
    // The refused and the skipped row are listed as well, so the preview has as many rows as the
    // file has records.
    ASSERT_EQ(preview.rows.size(), 4u);
    EXPECT_EQ(preview.rows[0].action, PreviewRow::Action::Add);
    EXPECT_EQ(preview.rows[0].record.text(Target::YubinBango), QStringLiteral("100-0001"));
    EXPECT_EQ(preview.rows[0].record.text(Target::Sohusaki), QStringLiteral("自宅"));
    EXPECT_EQ(preview.rows[1].action, PreviewRow::Action::RefuseNoName);
    // What is not stored shows only what the file gave.
    EXPECT_TRUE(preview.rows[1].record.text(Target::Sohusaki).isEmpty());
    EXPECT_EQ(preview.rows[2].action, PreviewRow::Action::SkipDuplicate);
    // The number of the matching stored address, here the first one entered in a new book.
    EXPECT_EQ(preview.rows[2].duplicateOf, std::optional<qint64>(1));
    // Counts what an import would add; the stored count after it stays at the one address entered
    // beforehand.
    EXPECT_EQ(preview.counts.added, 2);
    EXPECT_EQ(storedCount(), 1);
}

TEST_F(AddressImport, TheRoundTripOfOurOwnExportGivesBackTheSameRecords)
{
    store::Dataset &a = dm.DBTableJushoroku();
    const store::TableLayout &layout = store::jushoLayout();
    // The values are chosen to be hard on a CSV file: commas, quotes, mixed line breaks, blanks at
    // both ends, empty fields and a zero in Renban at i = 0. The remainders give each flag and
    // choice both of its values.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(a.append());
        a.setText(u"Simei", QStringLiteral("山田 太郎%1").arg(i));
        a.setText(u"Hurigana", i % 3 ? QStringLiteral("ヤマダ タロウ") : QString());
        a.setText(u"SimeiKeisho", QStringLiteral("様"));
        a.setText(u"Renmei", i % 2 ? QStringLiteral("花子") : QString());
        // Padded to four digits: i = 7 gives 100-0007, a code already in its stored form.
        a.setText(u"YubinBango", QStringLiteral("100-%1").arg(i, 4, 10, QChar(u'0')));
        a.setText(u"Jusho1", QStringLiteral("東京都千代田区, \"丸の内\" %1").arg(i));
        a.setText(u"Jusho2", QStringLiteral("  前後に空白  "));
        a.setText(u"EMail", QStringLiteral("taro%1@example.jp").arg(i));
        a.setText(u"Kaishamei", QStringLiteral("ハルニレ株式会社"));
        a.setBoolean(u"IsInsatu", i % 2 == 0);
        a.setBoolean(u"IsDispData", i % 5 != 0);
        a.setText(u"Sohusaki", i % 4 ? QStringLiteral("自宅") : QStringLiteral("勤務先"));
        a.setInteger(u"Renban", i * 10);
        // The day never goes above 28, so the date is valid in any month; i = 29 gives 2 June
        // 1999.
        a.setDate(u"Tanjobi", QDate(1970 + i, 1 + i % 12, 1 + i % 28));
        a.setText(u"Bikou", QStringLiteral("一行目\r\n二行目, \"引用\"\n三行目"));
        a.setDate(u"Kosinbi", QDate(2025, 3, 1 + i % 28));
        a.setText(u"Seibetu", QStringLiteral("男"));
        ASSERT_TRUE(a.post());
    }
    ASSERT_TRUE(a.setFilter(QString(), false));
    const QString file = profile.path(QStringLiteral("export.csv"));
    ASSERT_TRUE(mainwin::exportShownRecordsToCsv(a, file));

    const QString otherBook = profile.path(QStringLiteral("other"));
    QDir().mkpath(otherBook);
    store::TDtmJushoroku other(prompter, otherBook);
    // A different today from the first book's, so a date the import stamped itself, in place of
    // the one in the file, shows up in the comparison.
    other.setToday([] { return QDate(2030, 1, 1); });
    const ImportSource source = inspectFile(file);
    EXPECT_EQ(source.mapping.preset, CsvPreset::Harunire);
    // The export's encoding is guessed from its bytes like that of any other file, so this also
    // checks the guess on Japanese text.
    EXPECT_EQ(source.encoding, TextEncoding::Cp932);
    const ImportResult result = runImport(other, source, {});
    EXPECT_EQ(result.counts.added, 30);

    // Every column but the record number (the book's own) and the picture.
    QStringList names;
    for (const store::Column &c : layout.columns) {
        if (c.name != u"Counter" && c.name != u"Gazou")
            names << u'"' + c.name + u'"';
    }
    // Record numbers are left out of the comparison, so the names pair the rows. They are unique;
    // that text order puts 10 before 2 does no harm, as both books sort alike.
    const QString select = QStringLiteral("SELECT %1 FROM Jusho.Jusho ORDER BY Simei").arg(names.join(u','));
    store::SqliteStatement before = dm.database().prepare(select);
    store::SqliteStatement after = other.database().prepare(select);
    int rows = 0;
    while (before.step()) {
        ASSERT_TRUE(after.step());
        for (int i = 0; i < before.columnCount(); ++i) {
            EXPECT_EQ(after.columnValue(i), before.columnValue(i)) << names[i].toStdString() << " of row " << rows;
            // Equal values are not enough: QVariant converts between number types when comparing,
            // so the stored type is checked separately.
            EXPECT_EQ(after.columnType(i), before.columnType(i)) << names[i].toStdString();
        }
        ++rows;
    }
    // The second book must end together with the first, and the count below keeps the test from
    // passing on two empty results.
    EXPECT_FALSE(after.step());
    EXPECT_EQ(rows, 30);
}
