/*
 * Feeds vCard bytes through the whole import path and checks the records that come out. Small
 * cards are built in memory, written to a temporary file and opened as a TextFile; VCardReader
 * then yields one SourceRecord per card, which assembleRecord turns into the ImportRecord under
 * test. Expected values therefore cover decoding, unfolding, choice of field and normalising
 * together, and a failure may come from any of these steps. Malformed cards go through the same
 * path, but there the text of the ImportError is compared. The last test reads sample files from
 * disk and is skipped when their folder is absent.
 */
#include "importfixtures.h"
#include "importing/importerror.h"
#include "importing/importrecord.h"
#include "importing/textfile.h"
#include "importing/vcardreader.h"
#include "store/cp932.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importing;
using importfixtures::writeFile;

namespace {

// Test literals are UTF-8, so they are re-encoded here to give a card the bytes its
// CHARSET=SHIFT_JIS parameter announces.
QByteArray sjis(const char *utf8)
{
    return store::cp932::encode(QString::fromUtf8(utf8));
}

std::vector<ImportRecord> readCards(const QByteArray &bytes, const QString &name = QStringLiteral("cards.vcf"))
{
    // Locals are destroyed in reverse order, so the reader goes first, then the file, and the
    // directory is removed last. Keep this order when adding locals.
    QTemporaryDir dir;
    TextFile file(writeFile(dir.filePath(name), bytes));
    VCardReader reader(file);
    std::vector<ImportRecord> records;
    SourceRecord source;
    // The loop ends when next returns false. An ImportError is not caught here: it leaves the
    // function and the records collected so far are lost with it.
    while (reader.next(source))
        records.push_back(assembleRecord(source, ValueHandling::Normalise));
    return records;
}

// Returns the message of the ImportError that reading raises, or a null string when the input
// reads without one, so a missing error shows up as a failed comparison. Exceptions of other types
// pass through and fail the test.
QString errorOf(const QByteArray &bytes)
{
    try {
        readCards(bytes);
    } catch (const ImportError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(VCardReader, ReadsAnOldJapanesePhonesShiftJisAndQuotedPrintable)
{
    // All six characters take two bytes in Shift_JIS, so a break after three bytes splits 代.
    // Decoding to text before the quoted-printable lines are joined would garble the street.
    const QByteArray street = sjis("千代田１－１");
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                            "N;CHARSET=SHIFT_JIS:" + sjis("山田;太郎;;;") + "\r\n"
                            "SOUND;X-IRMC-N;CHARSET=SHIFT_JIS:" + sjis("ﾔﾏﾀﾞ;ﾀﾛｳ;;;") + "\r\n"
                            // The soft break falls between the two bytes of a character.
                            "ADR;HOME;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:;;" +
                            importfixtures::quotedPrintable(street, 3) + ";" + importfixtures::quotedPrintable(sjis("千代田区")) +
                            ";" + importfixtures::quotedPrintable(sjis("東京都")) + ";1000001;\r\n"
                            "TEL;CELL:090-1234-5678\r\nTEL;HOME:03-1234-5678\r\nTEL;VOICE:03-9999-0000\r\n"
                            "NOTE;QUOTED-PRINTABLE;CHARSET=SHIFT_JIS:" + importfixtures::quotedPrintable(sjis("一行目\r\n二行目")) + "\r\n"
                            "END:VCARD\r\n";
    const auto records = readCards(card);
    ASSERT_EQ(records.size(), 1u);
    const ImportRecord &r = records[0];
    EXPECT_EQ(r.text(Target::Simei), QStringLiteral("山田　太郎"));
    // The reading arrives as half-width katakana, where the voicing mark is a character of its
    // own: ﾀﾞ has to become the single ダ.
    EXPECT_EQ(r.text(Target::Hurigana), QStringLiteral("ヤマダ　タロウ"));
    EXPECT_EQ(r.text(Target::YubinBango), QStringLiteral("100-0001"));
    // The card gives street, locality, region in that order; the field wants them reversed: 東京都,
    // then 千代田区, then the street.
    EXPECT_EQ(r.text(Target::Jusho1), QStringLiteral("東京都千代田区千代田１－１"));
    EXPECT_EQ(r.text(Target::KeitaiNumber), QStringLiteral("090-1234-5678"));
    // TEL;HOME comes first and takes the field. TEL;VOICE has no place type, so it competes for
    // the same field and moves to the remarks.
    EXPECT_EQ(r.text(Target::TelNumber), QStringLiteral("03-1234-5678"));
    // A second home number is kept in the remarks.
    EXPECT_EQ(r.text(Target::Bikou), QStringLiteral("電話: 03-9999-0000\n一行目\r\n二行目"));
}

TEST(VCardReader, ReadsAnAppleCardWithItemGroupsReadingsFoldingAndAPhoto)
{
    const QByteArray photo = importfixtures::jpeg();
    const QByteArray card = QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\n"
                                       "N:鈴木;花子;;;\r\nFN:鈴木 花子\r\n"
                                       "X-PHONETIC-LAST-NAME:すずき\r\nX-PHONETIC-FIRST-NAME:はなこ\r\n"
                                       "ORG:株式会社ハルニレ;営業部;\r\nTITLE:課長\r\n"
                                       "item1.ADR;type=pref:;;丸の内1-1\\nハルニレビル 3F;千代田区;東京都;100-0005;日本\r\n"
                                       "item1.X-ABLabel:_$!<Work>!$_\r\n"
                                       "item2.ADR:;;桜町2-2;府中市;東京都;183-0001;日本\r\n"
                                       "item2.X-ABLabel:_$!<Home>!$_\r\n"
                                       "EMAIL;type=INTERNET:hanako@example.jp\r\n"
                                       "BDAY:1980-02-03\r\n"
                                       "NOTE:長い備考は折り返さ\r\n れて続きます\\, 本当に\r\n"
                                       "PHOTO;ENCODING=b;TYPE=JPEG:") +
                             importfixtures::foldedBase64(photo) + "\r\nEND:VCARD\r\n";
    const auto records = readCards(card);
    ASSERT_EQ(records.size(), 1u);
    const ImportRecord &r = records[0];
    EXPECT_EQ(r.text(Target::Simei), QStringLiteral("鈴木　花子"));
    // The phonetic names are hiragana in the card and are expected as katakana, joined by an
    // ideographic space like the name itself.
    EXPECT_EQ(r.text(Target::Hurigana), QStringLiteral("スズキ　ハナコ"));
    EXPECT_EQ(r.text(Target::Kaishamei), QStringLiteral("株式会社ハルニレ"));
    EXPECT_EQ(r.text(Target::Busho1), QStringLiteral("営業部"));
    EXPECT_EQ(r.text(Target::Yakushokumei), QStringLiteral("課長"));
    // The ADR of item1 has no place type, just pref, so the Work label in the same group is what
    // makes it the company address. Item2 becomes the home address through its Home label.
    EXPECT_EQ(r.text(Target::KaishaYubin), QStringLiteral("100-0005"));
    EXPECT_EQ(r.text(Target::KaishaJusho1), QStringLiteral("東京都千代田区丸の内1-1"));
    // The escaped line break in the street divides it: the part before it follows region and
    // locality in the first address line, the part after it fills the second. The country is in
    // neither.
    EXPECT_EQ(r.text(Target::KaishaJusho2), QStringLiteral("ハルニレビル 3F"));
    EXPECT_EQ(r.text(Target::YubinBango), QStringLiteral("183-0001"));
    EXPECT_EQ(r.text(Target::Jusho1), QStringLiteral("東京都府中市桜町2-2"));
    EXPECT_EQ(r.text(Target::EMail), QStringLiteral("hanako@example.jp"));
    EXPECT_EQ(r.fields[size_t(Target::Tanjobi)].toDate(), QDate(1980, 2, 3));
    // Unfolding removes the line end and the one space after it, which rejoins 折り返さ and れて; the
    // escaped comma loses its backslash.
    EXPECT_EQ(r.text(Target::Bikou), QStringLiteral("長い備考は折り返されて続きます, 本当に"));
    EXPECT_EQ(r.photo.kind, ImportedPhoto::Kind::Jpeg);
    EXPECT_EQ(r.photo.bytes, photo);
}

// A telephone's types and its group's label choose the field; the types say
// where it is before the label does.
TEST(VCardReader, TelephoneTypesAndLabelsChooseTheField)
{
    // Each case is the text of one or two card lines and the field that must receive the number.
    // CELL wins over WORK, FAX is divided by place, and a PAGER without a place falls back to the
    // home number.
    const std::pair<const char *, Target> cases[] = {
        {"TEL;TYPE=WORK,CELL:1", Target::KeitaiNumber},
        {"item1.TEL:1\r\nitem1.X-ABLabel:iPhone", Target::KeitaiNumber},
        {"TEL;TYPE=WORK,FAX:1", Target::KaishaFaxNumber},
        {"TEL;TYPE=HOME,FAX:1", Target::FaxNumber},
        {"TEL;TYPE=WORK,VOICE:1", Target::KaishaTelNumber},
        {"item2.TEL:1\r\nitem2.X-ABLabel:_$!<Work>!$_", Target::KaishaTelNumber},
        {"item3.TEL;TYPE=HOME:1\r\nitem3.X-ABLabel:_$!<Work>!$_", Target::TelNumber},
        {"TEL;TYPE=PAGER:1", Target::TelNumber},
    };
    for (const auto &[line, field] : cases) {
        const auto records =
            readCards(QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\n") + line + "\r\nEND:VCARD\r\n");
        ASSERT_EQ(records.size(), 1u) << line;
        EXPECT_EQ(records[0].text(field), QStringLiteral("1")) << line;
        // Empty remarks prove that the number was not also kept there as a surplus one.
        EXPECT_EQ(records[0].text(Target::Bikou), QString()) << line;
    }
}

// Base64 of every length, folded or not, with and without padding; what is
// not base64 leaves the photo out.
TEST(VCardReader, PhotosOfEveryBase64LengthAreDecodedAndBrokenOnesLeftOut)
{
    const QByteArray jpeg = importfixtures::jpeg();
    // Reads a one-card file around the given PHOTO value. A default photo stands in when no record
    // came out, so the vector is not indexed while empty.
    const auto photoOf = [](const QByteArray &value) {
        const auto records = readCards("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nPHOTO;ENCODING=b;TYPE=JPEG:" + value +
                                       "\r\nEND:VCARD\r\n");
        return records.empty() ? ImportedPhoto{} : records[0].photo;
    };
    // Adding 0, 1 and 2 bytes covers all three remainders of the length modulo 3, whatever the
    // size of the fixture, and so encodings that end in no, one and two padding signs.
    for (int extra = 0; extra < 3; ++extra) {
        const QByteArray bytes = jpeg + QByteArray(extra, '\x7F');
        for (const QByteArray &value : {importfixtures::foldedBase64(bytes), bytes.toBase64(),
                                        bytes.toBase64(QByteArray::OmitTrailingEquals)}) {
            const ImportedPhoto photo = photoOf(value);
            EXPECT_EQ(photo.kind, ImportedPhoto::Kind::Jpeg) << extra;
            EXPECT_EQ(photo.bytes, bytes) << extra;
        }
    }
    const QByteArray base64 = jpeg.toBase64();
    // Three kinds of damage: a last group of characters outside the alphabet, data continuing
    // after the encoding was complete, and padding with no data at all. The card must still be
    // read without an error.
    for (const QByteArray &broken : {base64.left(base64.size() - 4) + "@@@@", base64 + "A=A=", QByteArray("====")})
        EXPECT_EQ(photoOf(broken).kind, ImportedPhoto::Kind::Other) << broken.right(8).toStdString();
}

// The card has a home and a work address; any further one is kept in 備考,
// each on its own line, and a mail address given twice is kept once.
TEST(VCardReader, AddressesBeyondTheFirstHomeAndWorkGoIntoBikou)
{
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\n"
                            "ADR;TYPE=HOME:;;桜町2-2;府中市;東京都;1830001;日本\r\n"
                            "ADR;TYPE=WORK:;;丸の内1-1;千代田区;東京都;1000005;日本\r\n"
                            "ADR;TYPE=HOME:;;本町3-3;渋谷区;東京都;1510071;日本\r\n"
                            "ADR:;ハルニレ荘;港1-1;港区;東京都;;\r\n"
                            "EMAIL:a@example.jp\r\nEMAIL:b@example.jp\r\nEMAIL:a@example.jp\r\n"
                            "END:VCARD\r\n";
    const auto records = readCards(card);
    ASSERT_EQ(records.size(), 1u);
    const ImportRecord &r = records[0];
    // The first HOME and the first WORK address take the two fields; the second HOME address finds
    // its field taken.
    EXPECT_EQ(r.text(Target::Jusho1), QStringLiteral("東京都府中市桜町2-2"));
    EXPECT_EQ(r.text(Target::KaishaJusho1), QStringLiteral("東京都千代田区丸の内1-1"));
    EXPECT_EQ(r.text(Target::EMail), QStringLiteral("a@example.jp"));
    // Surplus addresses come in card order, before the surplus mail address. 1510071 gains its
    // mark and hyphen, while the last address has no postal code and so gets no 〒; its building
    // name is placed after the street.
    EXPECT_EQ(r.text(Target::Bikou), QStringLiteral("住所: 〒151-0071 東京都渋谷区本町3-3\n"
                                                     "住所: 東京都港区港1-1 ハルニレ荘\n"
                                                     "Eメール: b@example.jp"));
}

TEST(VCardReader, TakesTheReadingOfSortAsAndADataUriPhoto)
{
    // The quotes keep the semicolon inside SORT-AS from ending the parameter, so it can separate
    // the two parts of the reading. The PHOTO value likewise holds a semicolon and a comma that
    // belong to the data URI.
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:4.0\r\nN;SORT-AS=\"あんどう;ろいど\":安藤;ロイド;;;\r\n"
                            "PHOTO:data:image/png;base64," + importfixtures::png().toBase64() + "\r\nEND:VCARD\r\n";
    const auto records = readCards(card);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text(Target::Hurigana), QStringLiteral("アンドウ　ロイド"));
    EXPECT_EQ(records[0].photo.kind, ImportedPhoto::Kind::Other); // a PNG: not stored
}

TEST(VCardReader, BrokenInputIsReportedByCardAndLine)
{
    EXPECT_EQ(errorOf("BEGIN:VCARD\r\nVERSION:2.1\r\nN:A;B\r\nNOTE;ENCODING=QUOTED-PRINTABLE:abc=ZZdef\r\nEND:VCARD\r\n"),
              QStringLiteral("1 件目の vCard の 4 行目（NOTE）の quoted-printable が壊れています。"));
    EXPECT_EQ(errorOf("BEGIN:VCARD\r\nN:A;B\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:C;D\r\nBEGIN:VCARD\r\nN:E\r\nEND:VCARD\r\n"),
              QStringLiteral("2 件目の vCard（4 行目から）に END:VCARD がありません。"));
    // Here the end of the file, not another BEGIN, reveals the open card.
    EXPECT_EQ(errorOf("BEGIN:VCARD\r\nN:A;B\r\n"), QStringLiteral("1 件目の vCard（1 行目から）に END:VCARD がありません。"));
}

// CR LF, LF alone and CR alone end lines alike, also where a line end falls
// on the boundary of the pieces the file is read in (256 KiB); the error of
// the last card names the same line for each.
TEST(VCardReader, EveryLineEndReadsTheSameCardsAndLines)
{
    // Must equal the piece size TextFile reads in. With another value the test could still pass,
    // but the line end would no longer fall on the boundary.
    constexpr qsizetype kPiece = 256 * 1024;
    for (const char *const end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        QByteArray file = QByteArray("BEGIN:VCARD") + end + "N:山田;太郎" + end + "NOTE:";
        // The first note's line end begins on the last byte of the first piece.
        const qsizetype noteBytes = kPiece - 1 - file.size();
        // With CR LF, 35 bytes precede the note text, so noteBytes is 262144 - 1 - 35 = 262108. CR
        // then sits at offset 262143, the last byte of the first piece, and LF opens the second.
        // Taken as two line ends, they would break the fold that follows and shift the later line
        // numbers.
        file += QByteArray(noteBytes, 'x') + end;
        file += QByteArray(" y") + end + "END:VCARD" + end;
        file += QByteArray("BEGIN:VCARD") + end + "FN:鈴木" + end + " 花子" + end + "END:VCARD" + end;
        const std::vector<ImportRecord> records = readCards(file);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].text(Target::Simei), QStringLiteral("山田　太郎"));
        // The folded line adds its y but not its leading space, hence one character more than the
        // run of x.
        EXPECT_EQ(records[0].text(Target::Bikou).size(), noteBytes + 1);
        EXPECT_TRUE(records[0].text(Target::Bikou).endsWith(u"xy"));
        EXPECT_EQ(records[1].text(Target::Simei), QStringLiteral("鈴木花子"));
        EXPECT_EQ(errorOf(file + "BEGIN:VCARD" + QByteArray(end) + "N:A"),
                  QStringLiteral("3 件目の vCard（10 行目から）に END:VCARD がありません。"));
    }
}

// The real files of phones and programs, as they wrote them.
TEST(VCardReader, ReadsTheSamplesOfRealPhonesAndPrograms)
{
    // The macro must expand to a string literal, the path of the sample folder, set when the test
    // is built.
    const QDir samples(QStringLiteral(HARUNIRE_IMPORT_SAMPLES));
    if (!samples.exists())
        GTEST_SKIP() << "no import samples";
    using Kind = ImportedPhoto::Kind;
    // A null name or reading means that it is not checked. The photo kind is compared in every
    // case, so leaving it out asserts that the first card has no photo.
    struct Sample {
        const char *file;
        int cards;
        const char *firstName = nullptr; // 氏名 of the first card
        const char *firstReading = nullptr;
        Kind photo = Kind::None;
    } cases[] = {
        {"aosp-vcard/v21_japanese_1.vcf", 1, "安藤ロイド", "アンドウロイド"},
        {"aosp-vcard/v21_japanese_3.vcf", 1},
        {"aosp-vcard/v30_japanese.vcf", 1},
        {"aosp-vcard/v40_sort_as.vcf", 1, nullptr, "アンドウ　ロイド"},
        {"aosp-vcard/v21_multiple_entry.vcf", 3, "安藤ロイド3", "アンドウロイド3"},
        {"aosp-vcard/v30_ios_613_multiline.vcf", 1, nullptr, nullptr, Kind::Jpeg},
        {"aosp-vcard/v21_complicated.vcf", 1, nullptr, nullptr, Kind::Jpeg},
        {"aosp-vcard/v21_adr_multiple_line.vcf", 1},
        {"aosp-vcard/v21_backslash.vcf", 1},
        {"aosp-vcard/v30_multibyte_param.vcf", 1},
        {"thunderbird/export.vcf", 2},
        {"thunderbird/v3-binary-jpeg.vcf", 1, "Binary JPEG", nullptr, Kind::Jpeg},
        {"thunderbird/v4-uri-jpeg.vcf", 1, "URI JPEG, version 4.0", nullptr, Kind::Jpeg},
        {"ez-vcard/John_Doe_MAC_ADDRESS_BOOK.vcf", 1, "Doe　John Richter,James", nullptr, Kind::Jpeg},
        {"ez-vcard/John_Doe_ANDROID.vcf", 6},
        {"ez-vcard/John_Doe_MS_OUTLOOK.vcf", 1, nullptr, nullptr, Kind::Jpeg},
        {"ez-vcard/outlook-2003.vcf", 1},
        {"ez-vcard/gmail-single.vcf", 1},
        {"roundcube/utf-16_sample.vcf", 1, "ĽdaMonté　Ǽgean"},
        {"roundcube/apple.vcf", 1, "Apple Computer AG", nullptr, Kind::Jpeg},
        {"folkerkinzel-vcards/v3Utf16Bom.vcf", 2, nullptr, nullptr, Kind::Other}, // a photo by URL is not fetched,
        {"kcontacts/vcardwithitemasapplesupport.vcf", 1},
    };
    for (const Sample &s : cases) {
        SCOPED_TRACE(s.file);
        TextFile file(samples.filePath(QString::fromUtf8(s.file)));
        VCardReader reader(file);
        SourceRecord source;
        std::vector<ImportRecord> records;
        // A throw ends the whole test here, so the samples after the failing one are not tried;
        // the trace names the file.
        ASSERT_NO_THROW({
            while (reader.next(source))
                records.push_back(assembleRecord(source, ValueHandling::Normalise));
        });
        EXPECT_EQ(int(records.size()), s.cards);
        // The count check above does not stop the test, so this guard keeps records[0] from being
        // read when no card came out.
        if (records.empty())
            continue;
        if (s.firstName) {
            EXPECT_EQ(records[0].text(Target::Simei), QString::fromUtf8(s.firstName));
        }
        if (s.firstReading) {
            EXPECT_EQ(records[0].text(Target::Hurigana), QString::fromUtf8(s.firstReading));
        }
        EXPECT_EQ(records[0].photo.kind, s.photo);
    }
}
