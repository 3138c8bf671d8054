/*
 * Checks how a row of a CSV address list becomes a record, from the form of single values up to
 * whole sample files. Most tests take the same path: mappingFor turns a preset and a header into a
 * CsvMapping, mappedRecord lays one row over it, and assembleRecord joins the parts, settles which
 * field a value takes and writes what finds no room into Target::Bikou. The last two tests go
 * through inspectFile and openRecords instead, and skip themselves when the samples directory does
 * not exist. Tests that touch remembered mappings or inspect files hold a TestProfile for as long
 * as they run.
 */
#include "importing/csvmapping.h"
#include "importing/importerror.h"
#include "importing/importsource.h"
#include "importing/importrecord.h"
#include "importing/valueforms.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include "importing/textencoding.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace importing;

// Seven digits are the condition for the hyphen. The mark 〒, spaces, full-width digits and several
// kinds of dash are seen through first, even the long vowel mark ー in "123ー4567". Three digits,
// eight digits or a word come back as given.
TEST(ValueForms, PostalCodesBecome123Hyphen4567)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1234567", "123-4567"},   {"１２３－４５６７", "123-4567"}, {"〒123-4567", "123-4567"},
        {"〒 123 4567", "123-4567"}, {"123", "123"},               {"123ー4567", "123-4567"},
        {"12345678", "12345678"},   {"東京", "東京"},               {" 100-0001 ", "100-0001"},
    };
    for (const auto &[given, expected] : cases)
        EXPECT_EQ(postalCodeForm(QString::fromUtf8(given)), QString::fromUtf8(expected)) << given;
}

// The answer has three states, so the expected values are wrapped in std::optional: a cell that
// says no must stay apart from a cell that says nothing.
TEST(ValueForms, MarksReadTheWaysPeopleWriteThem)
{
    for (const char *yes : {"o", "O", "○", "1", "TRUE", "True", "する", "ｏ", "yes"})
        EXPECT_EQ(markValue(QString::fromUtf8(yes)), std::optional<bool>(true)) << yes;
    for (const char *no : {"x", "X", "×", "0", "FALSE", "しない", "no"})
        EXPECT_EQ(markValue(QString::fromUtf8(no)), std::optional<bool>(false)) << no;
    // An empty cell is no answer rather than a no, and "2" is not taken as true merely because it
    // is not zero.
    for (const char *unknown : {"", "maybe", "2"})
        EXPECT_EQ(markValue(QString::fromUtf8(unknown)), std::nullopt) << unknown;
}

TEST(ValueForms, ReadingsBecomeFullWidthKatakana)
{
    // Hiragana moves to katakana, while the full-width space between the names stays as it is.
    EXPECT_EQ(katakanaReading(QStringLiteral("やまだ　たろう")), QStringLiteral("ヤマダ　タロウ"));
    // In half-width kana the voicing mark is a character of its own, so ﾀﾞ is two characters that
    // must come out as the single ダ, and ﾊﾟ as パ. The plain space is not widened here.
    EXPECT_EQ(katakanaReading(QStringLiteral("ﾔﾏﾀﾞ ﾊﾟﾝ")), QStringLiteral("ヤマダ パン"));
    // ゔ and the small ぁ lie outside the basic syllables and must still find their katakana, ヴ and
    // ァ.
    EXPECT_EQ(katakanaReading(QStringLiteral("ゔぁいおりん")), QStringLiteral("ヴァイオリン"));
}

TEST(ValueForms, DatesOfTheUsualForms)
{
    // When the year stands last the month comes first: "2/3/1980" is the 3rd of February, not the
    // 2nd of March. A time after the date is dropped. A date without a year, one of zeros or the
    // 30th of February gives the null QDate. A full-width digit is read as its plain one, so
    // "198０-02-0x" fails because of the x alone.
    const std::pair<const char *, QDate> cases[] = {
        {"1980/2/3", QDate(1980, 2, 3)}, {"1980-02-03", QDate(1980, 2, 3)}, {"19800203", QDate(1980, 2, 3)},
        {"2/3/1980", QDate(1980, 2, 3)}, {"1980年2月3日", QDate(1980, 2, 3)}, {"1980-02-03T00:00:00Z", QDate(1980, 2, 3)},
        {"--0203", QDate()},            {"0/0/00", QDate()},                {"1980/2/30", QDate()},
        {"1980-02-30", QDate()},        {"1980-0２-03", QDate(1980, 2, 3)},   {"198０-02-0x", QDate()},
    };
    for (const auto &[given, expected] : cases)
        EXPECT_EQ(dateValue(QString::fromUtf8(given)), expected) << given;
}

TEST(CsvMapping, PresetsAreChosenFromTheHeader)
{
    // First Name and Last Name stand in both the Outlook and the Thunderbird header, so they
    // cannot decide between the two; the remaining columns must, here Home Street against Display
    // Name and Primary Email.
    const std::pair<QStringList, CsvPreset> cases[] = {
        {{QStringLiteral("氏名"), QStringLiteral("郵便番号")}, CsvPreset::Japanese},
        {{QStringLiteral("Name"), QStringLiteral("Given Name"), QStringLiteral("Family Name")}, CsvPreset::Google},
        {{QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Home Street")}, CsvPreset::Outlook},
        {{QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Display Name"),
          QStringLiteral("Primary Email")},
         CsvPreset::Thunderbird},
    };
    for (const auto &[header, preset] : cases)
        EXPECT_EQ(presetForHeader(header), preset) << header.join(u',').toStdString();
}

TEST(CsvMapping, TheUsualJapaneseHeadersFindTheirFields)
{
    // The headers come in several scripts: hiragana for the readings, the bare sign 〒 for the
    // postal code, and a full-width ＭＥＭＯ that matches no field.
    const QStringList header = {QStringLiteral("姓"),   QStringLiteral("名"),     QStringLiteral("せい"),
                                QStringLiteral("めい"), QStringLiteral("〒"),     QStringLiteral("都道府県"),
                                QStringLiteral("市区町村"), QStringLiteral("番地"), QStringLiteral("建物名"),
                                QStringLiteral("連名1"), QStringLiteral("連名2"), QStringLiteral("連名3"),
                                QStringLiteral("印刷"), QStringLiteral("携帯"),   QStringLiteral("ＭＥＭＯ")};
    const CsvMapping mapping = mappingFor(presetForHeader(header), header);
    // Position counts: the target at an index belongs to the header at that index. A target may
    // occur twice, as 連名2 and 連名3 show; 連名1 alone takes the joint name's own field.
    const std::vector<Target> expected = {
        Target::LastName,     Target::FirstName,      Target::LastNameReading, Target::FirstNameReading,
        Target::YubinBango,   Target::HomePrefecture, Target::HomeCity,        Target::HomeTown,
        Target::HomeBuilding, Target::Renmei,         Target::ExtraJointName,  Target::ExtraJointName,
        Target::IsInsatu,     Target::KeitaiNumber,   Target::Ignore,
    };
    EXPECT_EQ(mapping.columns, expected);

    // One value for each of the fifteen headers, in their order. The reading is mixed on purpose,
    // hiragana for the family name and half-width kana for the given name, and the postal code has
    // no hyphen.
    const QStringList row = {QStringLiteral("山田"), QStringLiteral("太郎"), QStringLiteral("やまだ"),
                             QStringLiteral("ﾀﾛｳ"), QStringLiteral("1000001"), QStringLiteral("東京都"),
                             QStringLiteral("千代田区"), QStringLiteral("千代田1-1"), QStringLiteral("ハルニレ荘101"),
                             QStringLiteral("花子"), QStringLiteral("一郎"), QStringLiteral("二郎"),
                             QStringLiteral("○"), QStringLiteral("090"), QStringLiteral("x")};
    const ImportRecord r = assembleRecord(mappedRecord(mapping, row, 2), ValueHandling::Normalise);
    // Family and given name are joined by a full-width space. The readings are joined in the same
    // way, and both halves come out in full-width katakana.
    EXPECT_EQ(r.text(Target::Simei), QStringLiteral("山田　太郎"));
    EXPECT_EQ(r.text(Target::Hurigana), QStringLiteral("ヤマダ　タロウ"));
    EXPECT_EQ(r.text(Target::YubinBango), QStringLiteral("100-0001"));
    // Prefecture, city and town run together without a separator, 東京都 + 千代田区 + 千代田1-1, while the
    // building stays apart as the second address line.
    EXPECT_EQ(r.text(Target::Jusho1), QStringLiteral("東京都千代田区千代田1-1"));
    EXPECT_EQ(r.text(Target::Jusho2), QStringLiteral("ハルニレ荘101"));
    EXPECT_EQ(r.text(Target::Renmei), QStringLiteral("花子"));
    // Joint names beyond the first have no field, so they share one labelled line in the notes.
    // The value "x" of the ignored ＭＥＭＯ column must not turn up there.
    EXPECT_EQ(r.text(Target::Bikou), QStringLiteral("連名: 一郎、二郎"));
    // Counts the names that went to the notes, 一郎 and 二郎, and not 花子, who has the field.
    EXPECT_EQ(r.extraJointNames, 2);
    // The fields are indexed by the target's number and hold variants, so the mark ○ arrives as a
    // real bool and not as text.
    EXPECT_EQ(r.fields[size_t(Target::IsInsatu)], QVariant(true));
}

TEST(CsvMapping, ValuesLongerThanTheFieldAreCutAtACharacterBoundary)
{
    CsvMapping mapping;
    mapping.columns = {Target::Simei, Target::SimeiKeisho};
    // 敬称 holds 6 bytes of CP932: three kanji, and a fourth would split.
    const ImportRecord r = assembleRecord(
        mappedRecord(mapping, {QStringLiteral("山田"), QStringLiteral("御中様殿様")}, 2), ValueHandling::Normalise);
    // The five kanji given need 10 bytes; the first three fill the 6 exactly.
    EXPECT_EQ(r.text(Target::SimeiKeisho), QStringLiteral("御中様"));
    // The record lists the fields that lost text, so 山田, which fitted, must not be named.
    EXPECT_EQ(r.cut, std::vector<Target>{Target::SimeiKeisho});
    // Single-byte letters shift the boundary: "ab" takes 2 bytes and 御中 4, which makes 6, so 様 is
    // dropped whole. Counting characters instead of bytes would keep too much here.
    const ImportRecord odd = assembleRecord(
        mappedRecord(mapping, {QStringLiteral("山田"), QStringLiteral("ab御中様")}, 2), ValueHandling::Normalise);
    EXPECT_EQ(odd.text(Target::SimeiKeisho), QStringLiteral("ab御中"));
}

namespace {

// Lets the tables below hold plain literals, which are read as UTF-8, and turns them into the list
// that a header or a row needs.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// One row of a file through the preset's mapping of its header.
ImportRecord recordOf(CsvPreset preset, const QStringList &header, const QStringList &row)
{
    // The preset is given by the caller and not taken from the header, so a test can use a short
    // header that need not be recognisable.
    const CsvMapping mapping = mappingFor(preset, header);
    return assembleRecord(mappedRecord(mapping, row, 2), ValueHandling::Normalise);
}

} // namespace

TEST(CsvMapping, NumberedAndSecondColumnsOfEachPresetAreMapped)
{
    // Google's address numbers choose the place: 1 is home, 2 is work, and 3 and 7 both go to the
    // other address. Numbering starts at 1, so "Address 0" is ignored. The types of telephones and
    // addresses have targets of their own because they steer where the value goes later; the type
    // of a mail address is ignored.
    const struct {
        CsvPreset preset;
        const char *name;
        Target target;
    } cases[] = {
        {CsvPreset::Google, "Phone 2 - Value", Target::TelNumber},
        {CsvPreset::Google, "Phone 12 - Type", Target::PhoneKind},
        {CsvPreset::Google, "E-mail 6 - Value", Target::EMail},
        {CsvPreset::Google, "E-mail 2 - Type", Target::Ignore},
        {CsvPreset::Google, "Address 1 - Extended Address", Target::HomeBuilding},
        {CsvPreset::Google, "Address 2 - Postal Code", Target::KaishaYubin},
        {CsvPreset::Google, "Address 3 - Region", Target::OtherPrefecture},
        {CsvPreset::Google, "Address 7 - Street", Target::OtherTown},
        {CsvPreset::Google, "Address 0 - Street", Target::Ignore},
        {CsvPreset::Google, "Address 4 - Type", Target::AddressKind},
        {CsvPreset::Google, "Organization 1 - Name", Target::Kaishamei},
        {CsvPreset::Outlook, "Other Street 3", Target::OtherBuilding},
        {CsvPreset::Outlook, "Other Postal Code", Target::OtherPostalCode},
        {CsvPreset::Outlook, "Company Main Phone", Target::KaishaTelNumber},
        {CsvPreset::Outlook, "Car Phone", Target::KeitaiNumber},
        {CsvPreset::Outlook, "E-mail 3 Address", Target::EMail},
        {CsvPreset::Thunderbird, "Secondary Email", Target::EMail},
    };
    // Each header has one column, so a name must be recognised without help from its neighbours.
    for (const auto &c : cases)
        EXPECT_EQ(mappingFor(c.preset, {QString::fromUtf8(c.name)}).columns, std::vector<Target>{c.target}) << c.name;
}

// Google writes the kind of each telephone before it, in any order: a mobile
// number listed first must not become the home telephone.
TEST(CsvMapping, GoogleTelephoneKindsChooseTheField)
{
    // Both telephones are mapped by number before their kinds are known; the kind in the cell
    // before a number then overrides that choice when the record is assembled.
    const QStringList header =
        strings({"Name", "Phone 1 - Type", "Phone 1 - Value", "Phone 2 - Type", "Phone 2 - Value"});
    // Kinds are matched whatever their case or spacing, in English or Japanese, and with Google's
    // leading "* ". "Google Voice" names no field, so 050-8 stays with the home telephone it was
    // mapped to; 03-7 is already there, and it goes to the notes as "電話: 050-8".
    const struct {
        const char *kind1, *number1, *kind2, *number2;
        std::vector<std::pair<Target, const char *>> fields;
        const char *notes;
    } cases[] = {
        {"Mobile", "090-1", "* Home", "03-2", {{Target::KeitaiNumber, "090-1"}, {Target::TelNumber, "03-2"}}, ""},
        {"Work Fax", "03-3", "homeFax", "03-4", {{Target::KaishaFaxNumber, "03-3"}, {Target::FaxNumber, "03-4"}}, ""},
        {"Work", "03-5", "携帯", "090-6", {{Target::KaishaTelNumber, "03-5"}, {Target::KeitaiNumber, "090-6"}}, ""},
        {"Main", "03-7", "Google Voice", "050-8", {{Target::TelNumber, "03-7"}}, "電話: 050-8"},
        {"Cell", "090-9", "MOBILE", "090-9", {{Target::KeitaiNumber, "090-9"}}, ""}, // the same twice: once
        // An empty telephone takes its kind along: the next is as mapped.
        {"Mobile", "", "", "03-10", {{Target::TelNumber, "03-10"}}, ""},
    };
    // The telephone fields under watch. One that a case does not list must be empty, so a number
    // put into two fields, or into a wrong one, fails as well.
    const Target phones[] = {Target::TelNumber, Target::KeitaiNumber, Target::FaxNumber, Target::KaishaTelNumber,
                             Target::KaishaFaxNumber};
    for (const auto &c : cases) {
        // The first operand must be a std::string, since two char pointers cannot be added.
        SCOPED_TRACE(std::string(c.kind1) + " / " + c.kind2);
        const ImportRecord r =
            recordOf(CsvPreset::Google, header, strings({"A", c.kind1, c.number1, c.kind2, c.number2}));
        for (Target phone : phones) {
            const auto given =
                std::find_if(c.fields.begin(), c.fields.end(), [&](const auto &f) { return f.first == phone; });
            EXPECT_EQ(r.text(phone), given == c.fields.end() ? QString() : QString::fromUtf8(given->second))
                << int(phone);
        }
        // The notes are compared whole: an empty expectation also proves that a number given twice
        // left no second trace.
        EXPECT_EQ(r.text(Target::Bikou), QString::fromUtf8(c.notes));
    }
}

// A New Year card must not go to the office printed as a home address.
TEST(CsvMapping, GoogleAddressKindsChooseHomeOrWork)
{
    // The addresses have unequal parts: the second has no postal code and only the second has a
    // building. A missing part must simply stay out of the joined text.
    const QStringList header = strings({"Name", "Address 1 - Type", "Address 1 - Street", "Address 1 - Postal Code",
                                        "Address 2 - Type", "Address 2 - Street", "Address 2 - Extended Address",
                                        "Address 3 - Type", "Address 3 - Street", "Address 3 - Postal Code"});
    // A place that is named is kept to: in the second case both addresses are home, so the second
    // goes to the notes although the work address is free. An address without a named place may
    // move: in the fourth case "Andere" was mapped to work, finds 丸の内1-1 there and takes the empty
    // home. The number alone does not decide either, as the last case has its home in the third
    // address.
    const struct {
        std::initializer_list<const char *> row;
        const char *home, *homeCode, *work, *workCode, *notes;
        bool onlyWork;
    } cases[] = {
        {{"A", "Work", "丸の内1-1", "1000005", "", "", "", "", "", ""}, "", "", "丸の内1-1", "100-0005", "", true},
        {{"A", "* Home", "桜町2-2", "", "Home", "本町3-3", "ハルニレ荘", "", "", ""},
         "桜町2-2", "", "", "", "住所: 本町3-3 ハルニレ荘", false},
        // Empty parts take no address: the second home is the home.
        {{"A", "Home", "", "", "Home", "本町3-3", "", "", "", ""}, "本町3-3", "", "", "", "", false},
        // A kind that names no place goes where it was assigned, or to the free address.
        {{"A", "Work", "丸の内1-1", "", "Andere", "本町3-3", "", "", "", ""}, "本町3-3", "", "丸の内1-1", "", "", false},
        {{"A", "", "桜町2-2", "", "Work", "丸の内1-1", "", "Other", "港1-1", "1050001"},
         "桜町2-2", "", "丸の内1-1", "", "住所: 〒105-0001 港1-1", false},
        {{"A", "Work", "丸の内1-1", "", "Work", "大手町1-1", "", "Home", "桜町2-2", ""},
         "桜町2-2", "", "丸の内1-1", "", "住所: 大手町1-1", false},
    };
    for (const auto &c : cases) {
        const QStringList row = strings(c.row);
        SCOPED_TRACE(row.join(u',').toStdString());
        const ImportRecord r = recordOf(CsvPreset::Google, header, row);
        // Home, work and notes are checked together, so an address that is lost, doubled or put in
        // the wrong place fails in at least one of them.
        EXPECT_EQ(r.text(Target::Jusho1), QString::fromUtf8(c.home));
        EXPECT_EQ(r.text(Target::YubinBango), QString::fromUtf8(c.homeCode));
        EXPECT_EQ(r.text(Target::KaishaJusho1), QString::fromUtf8(c.work));
        EXPECT_EQ(r.text(Target::KaishaYubin), QString::fromUtf8(c.workCode));
        EXPECT_EQ(r.text(Target::Bikou), QString::fromUtf8(c.notes));
        // True in the first case alone, where a work address stands without a home one; the later
        // cases with a work address have a home address too.
        EXPECT_EQ(r.onlyWorkAddress(), c.onlyWork);
    }
}

// Google's present export names its kinds "Label"; a file made by hand with
// only its numbered telephone columns is Google's too.
TEST(CsvMapping, GooglesLabelColumnsAreKindsAsItsTypeColumnsWere)
{
    // First Name and Last Name also stand in Outlook and Thunderbird headers, so the preset has to
    // come from the other columns. "Labels" is a column of its own and not the kind of any value.
    const QStringList current = strings({"First Name", "Last Name", "Phonetic First Name", "Phonetic Last Name",
                                         "Labels", "E-mail 1 - Label", "E-mail 1 - Value", "Phone 1 - Label",
                                         "Phone 1 - Value", "Phone 2 - Label", "Phone 2 - Value", "Address 1 - Label",
                                         "Address 1 - Street", "Address 1 - City", "Address 1 - Region",
                                         "Address 1 - Postal Code", "Address 1 - Extended Address"});
    // The rest of the test applies the Google preset, so going on after a wrong guess would only
    // add misleading failures.
    ASSERT_EQ(presetForHeader(current), CsvPreset::Google);
    const ImportRecord r =
        recordOf(CsvPreset::Google, current,
                 strings({"太郎", "山田", "たろう", "やまだ", "* myContacts", "Home", "t@example.jp", "Mobile", "090-1",
                          "Work", "03-2", "Work", "丸の内1-1", "千代田区", "東京都", "1000005", "丸ビル"}));
    // The header puts the given name first, but the joined name starts with the family name.
    EXPECT_EQ(r.text(Target::Simei), QStringLiteral("山田　太郎"));
    EXPECT_EQ(r.text(Target::KeitaiNumber), QStringLiteral("090-1"));
    EXPECT_EQ(r.text(Target::KaishaTelNumber), QStringLiteral("03-2"));
    // Both numbers have a kind that leads elsewhere, so nothing may remain in the home field that
    // a telephone is otherwise mapped to.
    EXPECT_TRUE(r.text(Target::TelNumber).isEmpty());
    // The parts are joined from the largest area down, region, city, street, although the header
    // lists the street first.
    EXPECT_EQ(r.text(Target::KaishaJusho1), QStringLiteral("東京都千代田区丸の内1-1"));
    EXPECT_TRUE(r.onlyWorkAddress());

    for (const QStringList &byHand : {strings({"Name", "Phone 1 - Label", "Phone 1 - Value"}),
                                      strings({"Name", "Address 1 - Street", "Address 1 - City"})})
        EXPECT_EQ(presetForHeader(byHand), CsvPreset::Google) << byHand.join(u',').toStdString();
}

TEST(CsvMapping, GoogleCellsOfSeveralValuesKeepEveryValue)
{
    // Google packs several values into one cell with " ::: " between them. Here that happens to
    // the mail addresses, to the numbers and to the kinds themselves.
    const QStringList header = strings({"Name", "Notes", "E-mail 1 - Value", "Phone 1 - Type", "Phone 1 - Value",
                                        "Phone 2 - Type", "Phone 2 - Value"});
    const ImportRecord r = recordOf(CsvPreset::Google, header,
                                    strings({"山田", "メモ", "a@example.jp ::: b@example.jp ::: a@example.jp", "Mobile",
                                             "090-1 ::: 090-2", "Work ::: Home", "03-3 ::: 03-4 ::: 03-5"}));
    EXPECT_EQ(r.text(Target::EMail), QStringLiteral("a@example.jp"));
    EXPECT_EQ(r.text(Target::KeitaiNumber), QStringLiteral("090-1"));
    // Each number of a cell has the cell's kind; a list of kinds goes one to a number, the last to the rest.
    EXPECT_EQ(r.text(Target::KaishaTelNumber), QStringLiteral("03-3"));
    // "Work ::: Home" meets three numbers: 03-3 is work, 03-4 is home, and 03-5 takes the last
    // kind, home, again. That field is then full, so 03-5 ends up in the notes.
    EXPECT_EQ(r.text(Target::TelNumber), QStringLiteral("03-4"));
    // The row's own note stays first, and the added lines follow in the order of their columns,
    // each labelled with its kind.
    EXPECT_EQ(r.text(Target::Bikou), QStringLiteral("メモ\nEメール: b@example.jp\n携帯: 090-2\n電話: 03-5"));
}

TEST(CsvMapping, OutlooksMobileFillsKeitaiAndSecondTelephonesAndOtherAddressGoIntoBikou)
{
    // Home Phone and Home Phone 2 hold the same number in the row below, so no line for a second
    // home telephone may appear in the notes.
    const QStringList header = strings({"First Name", "Last Name", "Home Street", "Home Street 2", "Home Street 3",
                                        "Home Phone", "Home Phone 2", "Car Phone", "Mobile Phone", "Other Street",
                                        "Other Street 2", "Other City", "Other State", "Other Postal Code",
                                        "E-mail Address", "E-mail 2 Address", "Notes"});
    const ImportRecord r =
        recordOf(CsvPreset::Outlook, header,
                 strings({"太郎", "山田", "桜町2-2", "ハルニレ荘", "101号", "03-1", "03-1", "090-3", "090-2", "港1-1",
                          "港ビル", "港区", "東京都", "1050001", "a@example.jp", "b@example.jp", "メモ"}));
    EXPECT_EQ(r.text(Target::Jusho1), QStringLiteral("桜町2-2"));
    // Both extra street lines go into the second address line, joined by a space.
    EXPECT_EQ(r.text(Target::Jusho2), QStringLiteral("ハルニレ荘 101号"));
    EXPECT_EQ(r.text(Target::TelNumber), QStringLiteral("03-1"));
    // Outlook writes Car Phone before Mobile Phone; the mobile is the 携帯.
    EXPECT_EQ(r.text(Target::KeitaiNumber), QStringLiteral("090-2"));
    // The other address's line stands where the address came.
    EXPECT_EQ(r.text(Target::Bikou), QStringLiteral("住所: 〒105-0001 東京都港区港1-1 港ビル\n"
                                                     "Eメール: b@example.jp\nメモ\n携帯: 090-3"));
}

TEST(CsvMapping, ABirthdayInThreeColumnsIsJoined)
{
    const QStringList header = {QStringLiteral("Display Name"), QStringLiteral("Primary Email"),
                                QStringLiteral("Birth Year"), QStringLiteral("Birth Month"), QStringLiteral("Birth Day")};
    const CsvMapping mapping = mappingFor(presetForHeader(header), header);
    // Builds the row for a given birthday. The empty cell stands for the mail column; without it
    // the three parts would slide one column to the left.
    const auto birthday = [&](const char *y, const char *m, const char *d) {
        return assembleRecord(mappedRecord(mapping, {QStringLiteral("A"), QString(), QString::fromLatin1(y),
                                                     QString::fromLatin1(m), QString::fromLatin1(d)}, 2),
                              ValueHandling::Normalise)
            .fields[size_t(Target::Tanjobi)];
    };
    EXPECT_EQ(birthday("1980", "2", "3"), QVariant(QDate(1980, 2, 3)));
    // Parts that make no real date, or that lack the year, leave the field null instead of giving
    // a partly guessed date.
    EXPECT_TRUE(birthday("1980", "2", "30").isNull());
    EXPECT_TRUE(birthday("", "2", "3").isNull());
}

TEST(CsvMapping, TheMappingIsRememberedPerHeader)
{
    TestProfile profile;
    const QStringList header = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // Nothing may be remembered before the first save, or the later comparison would prove
    // nothing.
    EXPECT_FALSE(rememberedMapping(header));
    CsvMapping chosen;
    chosen.preset = CsvPreset::Outlook;
    // Targets that the names A, B and C do not suggest, so that an equal mapping must have come
    // from the store.
    chosen.columns = {Target::Ignore, Target::KaishaHurigana, Target::OtherBuilding};
    rememberMapping(header, chosen);
    EXPECT_EQ(rememberedMapping(header), chosen);
    // One differing column name is enough to make another header, for which nothing is remembered.
    EXPECT_FALSE(rememberedMapping({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}));
}

// The CSV files of real programs: the preset their header gives, and what the first address becomes.
TEST(CsvMapping, ReadsTheExportsOfRealPrograms)
{
    TestProfile profile; // no remembered mapping
    // The directory comes from a macro that the build has to define as a string literal.
    const QDir samples(QStringLiteral(HARUNIRE_IMPORT_SAMPLES));
    if (!samples.exists())
        GTEST_SKIP() << "no import samples";
    // A null firstName leaves the name unchecked, and a null error means that reading must end
    // without one.
    struct Sample {
        const char *file;
        CsvPreset preset;
        int records;
        const char *firstName;
        const char *error = nullptr;
    } cases[] = {
        {"folkerkinzel-contacts-io/Google.csv", CsvPreset::Google, 1, "Dr. Max Middle Name Mustermann jr."},
        {"folkerkinzel-contacts-io/Outlook365 Web.csv", CsvPreset::Outlook, 1, "Mustermann　Max"},
        {"folkerkinzel-contacts-io/Outlook365.csv", CsvPreset::Outlook, 6, "Jorgensen　Anita"},
        {"thunderbird/export.csv", CsvPreset::Thunderbird, 2, "contact number one"},
        {"thunderbird/utf16_addressbook.csv", CsvPreset::Thunderbird, 1, nullptr},
        // Google ends each row with a separator: one empty value more than its header names.
        {"folkerkinzel-contacts-io/GoogleCreatedOutlook.csv", CsvPreset::Outlook, 1, "Mustermann　Max"},
    };
    for (const Sample &s : cases) {
        SCOPED_TRACE(s.file);
        const ImportSource source = inspectFile(samples.filePath(QString::fromUtf8(s.file)));
        EXPECT_EQ(source.mapping.preset, s.preset);
        std::vector<ImportRecord> records;
        QString error;
        // The error is caught and kept as text, so that the count of records read before it can
        // still be checked.
        try {
            const auto stream = openRecords(source);
            SourceRecord read;
            while (stream->next(read))
                records.push_back(assembleRecord(read, stream->handling()));
        } catch (const ImportError &e) {
            error = e.message();
        }
        EXPECT_EQ(error, s.error ? QString::fromUtf8(s.error) : QString());
        // Outlook writes Windows-1252: its Thüringen must not come out as kanji.
        if (QByteArray(s.file).endsWith("Outlook365.csv")) {
            // The ending picks out one sample: "Outlook365 Web.csv" and "GoogleCreatedOutlook.csv"
            // do not end this way.
            EXPECT_EQ(source.encoding, TextEncoding::Windows1252);
            QFile file(samples.filePath(QString::fromUtf8(s.file)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            StreamDecoder decoder(source.encoding);
            const QString text = decoder.decode(file.readAll()) + decoder.finish();
            EXPECT_TRUE(text.contains(QStringLiteral("Thüringen")));
        }
        EXPECT_EQ(int(records.size()), s.records);
        // The count above is checked with EXPECT, which lets the test go on, so an empty list must
        // be kept from the index.
        if (s.firstName && !records.empty()) {
            EXPECT_EQ(records[0].text(Target::Simei), QString::fromUtf8(s.firstName));
        }
    }
}

// What Google and Outlook wrote beyond the book's one field of each kind, in
// their own files: every telephone, mail address and address is kept.
TEST(CsvMapping, TheSecondValuesOfRealExportsReachBikou)
{
    TestProfile profile; // no remembered mapping
    const QDir samples(QStringLiteral(HARUNIRE_IMPORT_SAMPLES));
    if (!samples.exists())
        GTEST_SKIP() << "no import samples";
    // The record is an index from 0, so 5 is the sixth record. Postal codes that are not seven
    // digits long are kept as written, which is why 〒4567 has no hyphen, and foreign addresses are
    // joined without spaces just as Japanese ones are.
    const struct {
        const char *file;
        int record;
        std::vector<std::pair<Target, const char *>> fields;
        std::vector<const char *> notes;
    } cases[] = {
        {"folkerkinzel-contacts-io/Google.csv", 0,
         {{Target::TelNumber, "Tel10"}, // Google Voice: as assigned
          {Target::KeitaiNumber, "Handy"},
          {Target::KaishaTelNumber, "Tel geschäftlich"},
          {Target::FaxNumber, "Fax privat"},
          {Target::KaishaFaxNumber, "Fax work"},
          {Target::EMail, "ohneLabel@folker.de"},
          // Address 1 is Work, Address 2 Home.
          {Target::KaishaJusho1, "LeipzigEisenbahnstraße"},
          {Target::KaishaJusho2, "84"},
          {Target::Jusho1, "OrtStraße 42"}},
         {"電話: Other Phone", "電話: Tel9", "電話: Tel privat", "電話: Festnetz", "Eメール: ohneLabel2@folker.de",
          "Eメール: business 3@golker.de", "Eメール: andere2@folker.de", "住所: 〒4567 BerlinPrinzenstr. 2"}},
        {"folkerkinzel-contacts-io/Outlook365.csv", 5,
         {{Target::TelNumber, "Home Phone"},
          {Target::KaishaTelNumber, "Business Phone"},
          {Target::EMail, "email@address.com"},
          {Target::Jusho2, "24 5. OG"},
          {Target::KaishaJusho2, "2b 3. OG"}},
         {"勤務先電話: Business Phone 2", "勤務先電話: Company Main Phone", "電話: Home Phone 2",
          "ファックス: Other Fax", "電話: Other Phone", "電話: Primary Phone", "Eメール: email2@address.com",
          "Eメール: email3@address.com", "住所: 〒998-17 ThüringenEisenachEichenweg 76a EG"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const ImportSource source = inspectFile(samples.filePath(QString::fromUtf8(c.file)));
        const auto stream = openRecords(source);
        SourceRecord read;
        // Records can only be read in order, so the ones before are read and overwritten; the
        // wanted one is left in read when the loop ends.
        for (int i = 0; i <= c.record; ++i)
            ASSERT_TRUE(stream->next(read));
        const ImportRecord r = assembleRecord(read, stream->handling());
        for (const auto &[target, value] : c.fields)
            EXPECT_EQ(r.text(target), QString::fromUtf8(value)) << int(target);
        // Split into lines, so that a note must match a whole line. The order of the lines and any
        // further ones are left open.
        const QStringList notes = r.text(Target::Bikou).split(u'\n');
        for (const char *note : c.notes)
            EXPECT_TRUE(notes.contains(QString::fromUtf8(note))) << note << "\n" << r.text(Target::Bikou).toStdString();
    }
}
