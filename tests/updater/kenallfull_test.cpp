// The postal service's real files, as published: the whole KEN_ALL.CSV of May
// 2026 and, from their zip archives, that of April, the UTF-8 edition and the
// business-office file.
#include "updater/kenallimport.h"
#include "ziptablereader.h"

#include "store/cp932.h"
#include "store/storeerror.h"

#include "qstringprinter.h"
#include "tests/support/scriptedprompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// The macro must expand to a string literal, because the rest of the path is joined to it at
// compile time.
const QString kPostal = QStringLiteral(HARUNIRE_SHARED_DATA "/postal");

// Unpacks the one file of a zip archive into directory and renames it as the
// user would; returns its path, or an empty string when unzip failed.
QString unpackAs(const QString &zip, const QString &directory, const QString &name)
{
    QProcess unzip;
    // With -o unzip overwrites without asking; a question would leave it waiting for input until
    // the timeout below.
    unzip.start(u"unzip"_s, {u"-q"_s, u"-o"_s, zip, u"-d"_s, directory});
    // waitForFinished() is false when unzip could not start as well as when it runs longer than
    // 60000 ms, one minute. The failure text therefore carries errorString(), which tells of a
    // failed start, and unzip's own words from standard error.
    if (!unzip.waitForFinished(60000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        ADD_FAILURE() << "unzip " << qPrintable(zip) << ": " << qPrintable(unzip.errorString())
                      << unzip.readAllStandardError().constData();
        return {};
    }
    const QStringList files = QDir(directory).entryList(QDir::Files);
    // The count covers the whole directory, so it must be empty beforehand; each caller here
    // passes a fresh QTemporaryDir.
    if (files.size() != 1) {
        ADD_FAILURE() << "expected one file in " << qPrintable(zip) << ", got " << qPrintable(files.join(u' '));
        return {};
    }
    const QString path = QDir(directory).filePath(name);
    // Left out when the name is right already, because QDir::rename() fails if the target exists.
    if (files[0] != name && !QDir(directory).rename(files[0], name)) {
        ADD_FAILURE() << "cannot rename " << qPrintable(files[0]);
        return {};
    }
    return path;
}

// A file that cannot be opened gives empty bytes, just as an empty file does. Two failed reads
// would compare as equal, so a test must first check that it holds some bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(KenAllFull, EveryLineIsStoredAndKnownCodesAreFound)
{
    QTemporaryDir dir;
    store::NoProgress progress;
    ScriptedPrompter prompter;
    EXPECT_EQ(
        yorimichi::importKenAll(dir.path(), QStringLiteral(HARUNIRE_SHARED_DATA "/KEN_ALL.CSV"), progress, prompter).rows,
        124825);
    EXPECT_TRUE(prompter.messages.isEmpty());

    const std::vector<testsupport::ZipRow> rows = testsupport::readZipRows(dir.path());
    ASSERT_EQ(rows.size(), 124825u);
    // Counters start from 1, so the last one equals the number of rows.
    EXPECT_EQ(rows.back().counter, 124825);

    // One code may stand on many lines, hence a multimap. It holds pointers into rows, which stay
    // valid because that vector is const and outlives the map.
    std::multimap<QString, const testsupport::ZipRow *> byCode;
    int longestTownArea = 0;
    for (const testsupport::ZipRow &row : rows) {
        byCode.emplace(row.zipCode, &row);
        longestTownArea = std::max(longestTownArea, store::cp932::byteLength(row.tyoiki));
    }
    // Exactly 40 shows two things: no town area goes beyond the column's 40 bytes of CP932, and at
    // least one fills it, as 20 double-byte characters do.
    EXPECT_EQ(longestTownArea, 40);

    struct Known {
        QString code;
        qint64 counter;
        QString todohuken, sikutyoson, tyoiki, tyoikiKana;
    };
    // The first and the last line of the file are among them, counters 1 and 124825; a line lost
    // in between would shift the counters after it.
    const Known known[] = {
        {u"0600000"_s, 1, u"北海道"_s, u"札幌市中央区"_s, u"以下に掲載がない場合"_s, u"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ"_s},
        {u"1000001"_s, 37242, u"東京都"_s, u"千代田区"_s, u"千代田"_s, u"ﾁﾖﾀﾞ"_s},
        {u"1500002"_s, 40006, u"東京都"_s, u"渋谷区"_s, u"渋谷（次のビルを除く）"_s, u"ｼﾌﾞﾔ(ﾂｷﾞﾉﾋﾞﾙｦﾉｿﾞｸ)"_s},
        {u"5300001"_s, 85415, u"大阪府"_s, u"大阪市北区"_s, u"梅田"_s, u"ｳﾒﾀﾞ"_s},
        {u"9071801"_s, 124825, u"沖縄県"_s, u"八重山郡与那国町"_s, u"与那国"_s, u"ﾖﾅｸﾞﾆ"_s},
    };
    for (const Known &k : known) {
        SCOPED_TRACE(qPrintable(k.code));
        // Has to end the test when the code is missing: find() would then return end(), which the
        // next line dereferences.
        ASSERT_EQ(byCode.count(k.code), 1u);
        const testsupport::ZipRow &row = *byCode.find(k.code)->second;
        EXPECT_EQ(row.counter, k.counter);
        EXPECT_EQ(row.todohuken, k.todohuken);
        EXPECT_EQ(row.sikutyoson, k.sikutyoson);
        EXPECT_EQ(row.tyoiki, k.tyoiki);
        EXPECT_EQ(row.tyoikiKana, k.tyoikiKana);
    }
    // The code on the most lines of the file.
    EXPECT_EQ(byCode.count(u"4520961"_s), 66u);
}

TEST(KenAllFull, AprilFileReplacesTheMayTableWithoutAQuestion)
{
    QTemporaryDir dir;
    QTemporaryDir unpacked;
    const QString april = unpackAs(kPostal + u"/ken_all_2026-04.zip"_s, unpacked.path(), u"KEN_ALL.CSV"_s);
    ASSERT_FALSE(april.isEmpty());
    store::NoProgress progress;
    ScriptedPrompter prompter;
    yorimichi::importKenAll(dir.path(), QStringLiteral(HARUNIRE_SHARED_DATA "/KEN_ALL.CSV"), progress, prompter);

    // 124822 rows against 124825 is over 99.9 percent, far from a drop that brings up a question.
    // The prompter served the first import too, so its empty list speaks for both runs.
    const yorimichi::ImportResult result = yorimichi::importKenAll(dir.path(), april, progress, prompter);
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(result.rows, 124822);
    EXPECT_TRUE(prompter.messages.isEmpty()) << qPrintable(prompter.texts().join(u'\n'));
    EXPECT_EQ(testsupport::readZipRows(dir.path()).size(), 124822u);
}

// Other files of the postal service, renamed KEN_ALL.CSV by mistake.
struct WrongFileCase {
    const char *name;
    const char16_t *zip;
    QStringList messageParts;
};

// GoogleTest prints a parameter with this operator; without it the struct would show up as raw
// bytes.
std::ostream &operator<<(std::ostream &out, const WrongFileCase &c)
{
    return out << c.name;
}

class WrongFile : public testing::TestWithParam<WrongFileCase> {};

TEST_P(WrongFile, IsRefusedAndTheTableStaysByteForByte)
{
    QTemporaryDir dir;
    QTemporaryDir unpacked;
    const QString path = unpackAs(kPostal + u'/' + QString::fromUtf16(GetParam().zip), unpacked.path(), u"KEN_ALL.CSV"_s);
    ASSERT_FALSE(path.isEmpty());
    store::NoProgress progress;
    ScriptedPrompter prompter;
    yorimichi::importKenAll(dir.path(), QStringLiteral(HARUNIRE_SHARED_DATA "/ken_all_sample.csv"), progress, prompter);
    const QString table = QDir(dir.path()).filePath(u"ZipAddrs.db"_s);
    const QByteArray before = fileBytes(table);
    ASSERT_FALSE(before.isEmpty());

    try {
        yorimichi::importKenAll(dir.path(), path, progress, prompter);
        // FAIL() would return at once and leave out the checks of the table file below.
        ADD_FAILURE() << "the file was taken";
    } catch (const store::StoreError &e) {
        for (const QString &part : GetParam().messageParts)
            EXPECT_TRUE(e.message().contains(part)) << qPrintable(e.message());
    }
    // Compared inside EXPECT_TRUE, so that a difference does not print two whole database files.
    EXPECT_TRUE(fileBytes(table) == before) << "the table file changed";
    EXPECT_EQ(testsupport::directoryEntries(dir.path()), QStringList{u"ZipAddrs.db"_s});
    EXPECT_TRUE(prompter.messages.isEmpty());
}

const WrongFileCase kWrongFiles[] = {
    {"businessOfficeFile", u"jigyosyo_2026-05.zip", {u"1 行目"_s, u"13 項目"_s}},
    {"utf8Edition", u"utf_ken_all_2026-05.zip", {u"1 行目"_s, u"CP932"_s}},
};

INSTANTIATE_TEST_SUITE_P(PostalService, WrongFile, testing::ValuesIn(kWrongFiles),
                         [](const testing::TestParamInfo<WrongFileCase> &info) { return std::string(info.param.name); });

} // namespace
