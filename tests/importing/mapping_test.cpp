#include "importing/csvmapping.h"
#include "importing/importerror.h"
#include "importing/importsource.h"
#include "importing/importrecord.h"
#include "importing/valueforms.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include "importing/textencoding.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace importing;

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

TEST(ValueForms, MarksReadTheWaysPeopleWriteThem)
{
    for (const char *yes : {"o", "O", "○", "1", "TRUE", "True", "する", "ｏ", "yes"})
        EXPECT_EQ(markValue(QString::fromUtf8(yes)), std::optional<bool>(true)) << yes;
    for (const char *no : {"x", "X", "×", "0", "FALSE", "しない", "no"})
        EXPECT_EQ(markValue(QString::fromUtf8(no)), std::optional<bool>(false)) << no;
    for (const char *unknown : {"", "maybe", "2"})
        EXPECT_EQ(markValue(QString::fromUtf8(unknown)), std::nullopt) << unknown;
}

TEST(ValueForms, ReadingsBecomeFullWidthKatakana)
{
    EXPECT_EQ(katakanaReading(QStringLiteral("やまだ　たろう")), QStringLiteral("ヤマダ　タロウ"));
    EXPECT_EQ(katakanaReading(QStringLiteral("ﾔﾏﾀﾞ ﾊﾟﾝ")), QStringLiteral("ヤマダ パン"));
    EXPECT_EQ(katakanaReading(QStringLiteral("ゔぁいおりん")), QStringLiteral("ヴァイオリン"));
}

TEST(ValueForms, DatesOfTheUsualForms)
{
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
    const QStringList header = {QStringLiteral("姓"),   QStringLiteral("名"),     QStringLiteral("せい"),
                                QStringLiteral("めい"), QStringLiteral("〒"),     QStringLiteral("都道府県"),
                                QStringLiteral("市区町村"), QStringLiteral("番地"), QStringLiteral("建物名"),
                                QStringLiteral("連名1"), QStringLiteral("連名2"), QStringLiteral("連名3"),
                                QStringLiteral("印刷"), QStringLiteral("携帯"),   QStringLiteral("ＭＥＭＯ")};
    const CsvMapping mapping = mappingFor(presetForHeader(header), header);
    const std::vector<Target> expected = {
        Target::LastName,     Target::FirstName,      Target::LastNameReading, Target::FirstNameReading,
        Target::YubinBango,   Target::HomePrefecture, Target::HomeCity,        Target::HomeTown,
        Target::HomeBuilding, Target::Renmei,         Target::ExtraJointName,  Target::ExtraJointName,
        Target::IsInsatu,     Target::KeitaiNumber,   Target::Ignore,
    };
    EXPECT_EQ(mapping.columns, expected);

    const QStringList row = {QStringLiteral("山田"), QStringLiteral("太郎"), QStringLiteral("やまだ"),
                             QStringLiteral("ﾀﾛｳ"), QStringLiteral("1000001"), QStringLiteral("東京都"),
                             QStringLiteral("千代田区"), QStringLiteral("千代田1-1"), QStringLiteral("ハルニレ荘101"),
                             QStringLiteral("花子"), QStringLiteral("一郎"), QStringLiteral("二郎"),
                             QStringLiteral("○"), QStringLiteral("090"), QStringLiteral("x")};
    const ImportRecord r = assembleRecord(mappedRecord(mapping, row, 2), ValueHandling::Normalise);
    EXPECT_EQ(r.text(Target::Simei), QStringLiteral("山田　太郎"));
    EXPECT_EQ(r.text(Target::Hurigana), QStringLiteral("ヤマダ　タロウ"));
    EXPECT_EQ(r.text(Target::YubinBango), QStringLiteral("100-0001"));
    EXPECT_EQ(r.text(Target::Jusho1), QStringLiteral("東京都千代田区千代田1-1"));
    EXPECT_EQ(r.text(Target::Jusho2), QStringLiteral("ハルニレ荘101"));
    EXPECT_EQ(r.text(Target::Renmei), QStringLiteral("花子"));
    EXPECT_EQ(r.text(Target::Bikou), QStringLiteral("連名: 一郎、二郎"));
    EXPECT_EQ(r.extraJointNames, 2);
    EXPECT_EQ(r.fields[size_t(Target::IsInsatu)], QVariant(true));
}

TEST(CsvMapping, ValuesLongerThanTheFieldAreCutAtACharacterBoundary)
{
    CsvMapping mapping;
    mapping.columns = {Target::Simei, Target::SimeiKeisho};
    // 敬称 holds 6 bytes of CP932: three kanji, and a fourth would split.
    const ImportRecord r = assembleRecord(
        mappedRecord(mapping, {QStringLiteral("山田"), QStringLiteral("御中様殿様")}, 2), ValueHandling::Normalise);
    EXPECT_EQ(r.text(Target::SimeiKeisho), QStringLiteral("御中様"));
    EXPECT_EQ(r.cut, std::vector<Target>{Target::SimeiKeisho});
    const ImportRecord odd = assembleRecord(
        mappedRecord(mapping, {QStringLiteral("山田"), QStringLiteral("ab御中様")}, 2), ValueHandling::Normalise);
    EXPECT_EQ(odd.text(Target::SimeiKeisho), QStringLiteral("ab御中"));
}

TEST(CsvMapping, GoogleCellsOfSeveralValuesGiveTheFirst)
{
    const QStringList header = {QStringLiteral("Name"), QStringLiteral("Given Name"), QStringLiteral("Family Name"),
                                QStringLiteral("Phone 1 - Value")};
    const CsvMapping mapping = mappingFor(CsvPreset::Google, header);
    const ImportRecord r = assembleRecord(
        mappedRecord(mapping, {QString(), QStringLiteral("Taro"), QStringLiteral("Yamada"), QStringLiteral("03-1 ::: 090-2")}, 2),
        ValueHandling::Normalise);
    EXPECT_EQ(r.text(Target::Simei), QStringLiteral("Yamada　Taro"));
    EXPECT_EQ(r.text(Target::TelNumber), QStringLiteral("03-1"));
}

TEST(CsvMapping, ABirthdayInThreeColumnsIsJoined)
{
    const QStringList header = {QStringLiteral("Display Name"), QStringLiteral("Primary Email"),
                                QStringLiteral("Birth Year"), QStringLiteral("Birth Month"), QStringLiteral("Birth Day")};
    const CsvMapping mapping = mappingFor(presetForHeader(header), header);
    const auto birthday = [&](const char *y, const char *m, const char *d) {
        return assembleRecord(mappedRecord(mapping, {QStringLiteral("A"), QString(), QString::fromLatin1(y),
                                                     QString::fromLatin1(m), QString::fromLatin1(d)}, 2),
                              ValueHandling::Normalise)
            .fields[size_t(Target::Tanjobi)];
    };
    EXPECT_EQ(birthday("1980", "2", "3"), QVariant(QDate(1980, 2, 3)));
    EXPECT_TRUE(birthday("1980", "2", "30").isNull());
    EXPECT_TRUE(birthday("", "2", "3").isNull());
}

TEST(CsvMapping, TheMappingIsRememberedPerHeader)
{
    TestProfile profile;
    const QStringList header = {QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_FALSE(rememberedMapping(header));
    CsvMapping chosen;
    chosen.preset = CsvPreset::Outlook;
    chosen.columns = {Target::Ignore, Target::KaishaHurigana};
    rememberMapping(header, chosen);
    EXPECT_EQ(rememberedMapping(header), chosen);
    EXPECT_FALSE(rememberedMapping({QStringLiteral("A"), QStringLiteral("C")}));
}

// The CSV files of real programs: the preset their header gives, and what the first address becomes.
TEST(CsvMapping, ReadsTheExportsOfRealPrograms)
{
    TestProfile profile; // no remembered mapping
    const QDir samples(QStringLiteral(HARUNIRE_IMPORT_SAMPLES));
    if (!samples.exists())
        GTEST_SKIP() << "no import samples";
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
            EXPECT_EQ(source.encoding, TextEncoding::Windows1252);
            QFile file(samples.filePath(QString::fromUtf8(s.file)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            StreamDecoder decoder(source.encoding);
            const QString text = decoder.decode(file.readAll()) + decoder.finish();
            EXPECT_TRUE(text.contains(QStringLiteral("Thüringen")));
        }
        EXPECT_EQ(int(records.size()), s.records);
        if (s.firstName && !records.empty()) {
            EXPECT_EQ(records[0].text(Target::Simei), QString::fromUtf8(s.firstName));
        }
    }
}
