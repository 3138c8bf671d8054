/*
 * Runs the import on the sample file, on small files written by the tests and on broken input, and
 * checks the rows, progress, questions, error messages and files that result. The base fixture
 * holds one directory for the table and another for the input, with a progress recorder and a
 * prompter that its import() passes on. Two derived fixtures first import a previous table and
 * keep its bytes; the test then imports again and expects that table to be replaced or to stay
 * byte for byte. Results are read back in three ways: as rows, as raw bytes of the table file and
 * as the list of entries in the table directory.
 */
#include "updater/kenallimport.h"
#include "updater/pendingtablefile.h"
#include "ziptablereader.h"

#include "store/cp932.h"
#include "store/sqlitedb.h"
#include "store/storeerror.h"
#include "store/ziptablelayout.h"

#include "qstringprinter.h"
#include "tests/support/scriptedprompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>
#include <optional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;
using testsupport::kenAllLine;
using testsupport::readZipRows;
using testsupport::writeCp932File;
using testsupport::ZipRow;

namespace {

const QString kSample = QStringLiteral(HARUNIRE_SHARED_DATA "/ken_all_sample.csv");

// Records what the import reports, in order.
// The start (done 0) and the total are recorded as calls; the steps only move
// position_.
class RecordingProgress : public store::Progress {
public:
    QStringList calls;
    // -1 means that no step was ever reported, which differs from 0, where the run had started but
    // finished no line. The failure cases rely on the difference.
    int position_ = -1;

protected:
    void totalChanged() override { calls << u"total %1"_s.arg(total()); }
    // Every call moves position_, the one for 0 included, so after a run it holds the number of
    // the last line reported.
    bool doneChanged() override
    {
        if (done() == 0)
            calls << u"done 0"_s;
        position_ = done();
        return true;
    }
};

// The lines of a CP932 file, split the plain way: KEN_ALL.CSV has no comma and
// no quotation mark inside a field.
std::vector<QStringList> plainFields(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<QStringList> lines;
    // The text after the last line break is empty; without SkipEmptyParts it would count as one
    // more line, 2574 instead of 2573 for the sample.
    const QStringList texts = store::cp932::decode(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    for (const QString &text : texts) {
        QStringList fields = text.split(u',');
        for (QString &field : fields)
            field.remove(u'"');
        lines.push_back(fields);
    }
    return lines;
}

// A stored value is the file's value when it fits its column, and otherwise
// the longest leading part of it that fits.
::testing::AssertionResult storedAsFarAsItFits(const QString &stored, const QString &given, int bytes)
{
    const int storedBytes = store::cp932::byteLength(stored);
    // A value that fits must come back whole; a shortened one is a failure here even though it is
    // a leading part.
    if (store::cp932::byteLength(given) <= bytes) {
        if (stored == given)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(stored) << " != " << qPrintable(given);
    }
    const bool prefix = given.startsWith(stored) && stored.size() < given.size();
    // Adding the next character must break the limit, or the cut came too early. With 40 bytes,
    // "A" and 19 double-byte characters take 39; one more makes 41, so 39 is the longest that
    // fits.
    const bool longest = storedBytes <= bytes && storedBytes + store::cp932::charBytes(given[stored.size()].unicode()) > bytes;
    if (prefix && longest)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(stored) << " is not the longest part of " << qPrintable(given)
                                         << " within " << bytes << " bytes";
}

// GoogleTest builds a new fixture object for each test, so each one starts with empty directories.
// The table directory is kept apart from the input, which lets a test compare its whole listing
// with what the import should leave there.
class KenAllImport : public ::testing::Test {
protected:
    QString tablePath() const { return QDir(dir.path()).filePath(u"ZipAddrs.db"_s); }
    // Tests that need several inputs give them other names; the import takes those as well.
    QString inputPath(const QString &name = u"KEN_ALL.CSV"_s) const { return QDir(input.path()).filePath(name); }

    // Gives the row count alone and lets a StoreError through. Tests that need to know whether the
    // table was replaced call importKenAll() themselves.
    int import(const QString &csv)
    {
        return yorimichi::importKenAll(dir.path(), csv, progress, prompter).rows;
    }

    // Empty when there is no table or it cannot be opened, so it proves something only for a table
    // known to exist.
    QByteArray tableBytes() const
    {
        QFile file(tablePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;   // the table directory
    QTemporaryDir input; // where the test's own KEN_ALL.CSV files go
    // Keeps its calls and position over several imports in one test unless it is assigned anew.
    RecordingProgress progress;
    ScriptedPrompter prompter; // answers every question with yes unless told
};

TEST_F(KenAllImport, SampleFileGivesOneRowPerLineInFileOrder)
{
    const std::vector<QStringList> lines = plainFields(kSample);
    ASSERT_EQ(lines.size(), 2573u);

    EXPECT_EQ(import(kSample), 2573);
    const std::vector<ZipRow> rows = readZipRows(dir.path());
    ASSERT_EQ(rows.size(), lines.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const ZipRow &row = rows[i];
        const QStringList &f = lines[i];
        SCOPED_TRACE(testing::Message() << "line " << i + 1);
        // Ends the test at the first shifted row, as each later row would fail too and bury the
        // cause.
        ASSERT_EQ(row.counter, qint64(i) + 1);
        // Fields count from 0: f[2] is the postal code, f[3] to f[5] are the kana and f[6] to f[8]
        // the names they belong to.
        EXPECT_EQ(row.zipCode, f[2]);
        EXPECT_EQ(row.todohukenKana, f[3]);
        // The three columns checked this way hold 22, 30 and 40 bytes of CP932. Half-width kana
        // take one byte each, so 22 bytes are 22 of them, whereas 40 bytes are 20 full-width
        // characters.
        EXPECT_TRUE(storedAsFarAsItFits(row.sikutyosonKana, f[4], 22));
        EXPECT_TRUE(storedAsFarAsItFits(row.tyoikiKana, f[5], 30));
        EXPECT_EQ(row.todohuken, f[6]);
        EXPECT_EQ(row.sikutyoson, f[7]);
        EXPECT_TRUE(storedAsFarAsItFits(row.tyoiki, f[8], 40));
    }
    EXPECT_EQ(rows.front().zipCode, u"0600000"_s);
    EXPECT_EQ(rows.front().tyoiki, u"以下に掲載がない場合"_s);
    // The start is reported before the total. The 2573 steps appear in position_ alone.
    EXPECT_EQ(progress.calls, (QStringList{u"done 0"_s, u"total 2573"_s}));
    EXPECT_EQ(progress.position_, 2573);
}

TEST_F(KenAllImport, CodeOnSeveralLinesGivesOneRowPerLineInFileOrder)
{
    import(kSample);
    // Holds copies, because the vector that the loop reads from is a temporary and is gone after
    // it.
    std::vector<ZipRow> held;
    for (const ZipRow &row : readZipRows(dir.path())) {
        if (row.zipCode == u"8911275")
            held.push_back(row);
    }
    // A town area split over nine lines of the file; each line's row is cut to 40 bytes.
    ASSERT_EQ(held.size(), 9u);
    // Neighbouring counters show that the nine rows kept their places in the file and were neither
    // merged nor regrouped by code.
    for (size_t i = 1; i < held.size(); ++i)
        EXPECT_EQ(held[i].counter, held[i - 1].counter + 1);
    // Twenty full-width characters of two bytes each fill the 40 bytes, so the cut falls inside a
    // number, after its first digit.
    EXPECT_EQ(held.front().tyoiki, u"川上町（３６４９、３６６１、３６６７、３"_s);
    EXPECT_EQ(store::cp932::byteLength(held.front().tyoiki), 40);
}

struct CutCase {
    const char *name;
    QString tyoiki;
    QString stored;
};

std::ostream &operator<<(std::ostream &out, const CutCase &c)
{
    return out << c.name;
}

// Takes WithParamInterface and not TestWithParam, which is itself a Test and would give the class
// a second Test base beside the fixture's.
class TownAreaCut : public KenAllImport, public ::testing::WithParamInterface<CutCase> {};

TEST_P(TownAreaCut, KeepsWhatFitsFortyBytes)
{
    writeCp932File(inputPath(), {kenAllLine(u"1000001"_s, GetParam().tyoiki)});
    import(inputPath());
    const std::vector<ZipRow> rows = readZipRows(dir.path());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].tyoiki, GetParam().stored);
}

// Twenty characters of two bytes, exactly the 40 of the column. It must be defined before
// kCutCases, since globals of one source file are initialised in the order of their definitions.
const QString kTwenty = u"一二三四五六七八九十一二三四五六七八九十"_s;

// Most cases stand in pairs on the two sides of the limit: 20 full-width characters are 40 bytes
// and stay, 21 are 42 and lose one; 40 half-width characters stay and the 41st goes.
const CutCase kCutCases[] = {
    {"twentyFullWidthFit", kTwenty, kTwenty},
    {"twentyOneFullWidthLoseTheLast", kTwenty + u"零"_s, kTwenty},
    {"fortyHalfWidthFit", QString(40, u'A'), QString(40, u'A')},
    {"fortyOneHalfWidthLoseTheLast", QString(41, u'A'), QString(40, u'A')},
    // 39 bytes used: the next double-byte character is left out whole, never split.
    {"doubleByteNeverSplit", u"A"_s + kTwenty, u"A"_s + kTwenty.left(19)},
    {"halfWidthKatakanaIsOneByte", QString(41, u'ｱ'), QString(40, u'ｱ')},
};

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, TownAreaCut, ::testing::ValuesIn(kCutCases),
                         [](const ::testing::TestParamInfo<CutCase> &info) { return std::string(info.param.name); });

TEST_F(KenAllImport, BlankLinesAreSkippedAndCountedForProgress)
{
    writeCp932File(inputPath(), {kenAllLine(u"1000001"_s, u"一"_s), u""_s, u"  \t"_s, kenAllLine(u"1000002"_s, u"二"_s),
                                 u""_s});
    EXPECT_EQ(import(inputPath()), 2);
    const std::vector<ZipRow> rows = readZipRows(dir.path());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].counter, 2);
    EXPECT_EQ(rows[1].tyoiki, u"二"_s);
    EXPECT_EQ(progress.calls, (QStringList{u"done 0"_s, u"total 5"_s}));
    EXPECT_EQ(progress.position_, 5);
}

TEST_F(KenAllImport, EmptyFieldsAndLineEndsOtherThanCrLf)
{
    // All 15 fields are there, several of them empty. An empty town area is accepted, and a bare
    // line feed ends the line as well as CR LF does.
    writeCp932File(inputPath(), {uR"(13101,"","1000001","","","","東京都","千代田区","",0,0,0,0,0,0)"_s}, "\n");
    import(inputPath());
    const std::vector<ZipRow> rows = readZipRows(dir.path());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].zipCode, u"1000001"_s);
    EXPECT_TRUE(rows[0].tyoiki.isEmpty());
}

TEST_F(KenAllImport, SecondRunReplacesTheFirst)
{
    writeCp932File(inputPath(u"a.csv"_s), {kenAllLine(u"1000001"_s, u"一"_s), kenAllLine(u"1000002"_s, u"二"_s)});
    writeCp932File(inputPath(u"b.csv"_s), {kenAllLine(u"9999999"_s, u"九"_s)});
    import(inputPath(u"a.csv"_s));
    import(inputPath(u"b.csv"_s));
    const std::vector<ZipRow> rows = readZipRows(dir.path());
    ASSERT_EQ(rows.size(), 1u);
    // Counting starts again from 1, so nothing of the first run's two rows is carried over. The
    // prompter's default yes covers the question that a drop from two rows to one may bring.
    EXPECT_EQ(rows[0].counter, 1);
    EXPECT_EQ(rows[0].zipCode, u"9999999"_s);
    EXPECT_EQ(testsupport::directoryEntries(dir.path()), QStringList{u"ZipAddrs.db"_s});
}

TEST_F(KenAllImport, TableHasTheSharedLayoutAndHarunireCanAttachIt)
{
    writeCp932File(inputPath(), {kenAllLine(u"1000001"_s, u"千代田"_s)});
    import(inputPath());

    // The main database is an empty one in memory, and the table file is attached beside it under
    // a schema name. That is why the table is addressed as ZipAddrs.ZipAddrs, schema first.
    store::SqliteDb db(u":memory:"_s);
    db.attach(tablePath(), u"ZipAddrs"_s);
    store::SqliteStatement version = db.prepare(u"PRAGMA ZipAddrs.user_version"_s);
    ASSERT_TRUE(version.step());
    EXPECT_EQ(version.columnInt(0), 1);
    store::SqliteStatement index =
        db.prepare(u"SELECT sql FROM ZipAddrs.sqlite_master WHERE type = 'index' AND name = 'ZipCodeNdx'"_s);
    ASSERT_TRUE(index.step());
    EXPECT_TRUE(index.columnText(0).contains(u"ZipCode"_s));
    store::SqliteStatement lookup = db.prepare(u"SELECT Tyoiki FROM ZipAddrs.ZipAddrs WHERE ZipCode = ?"_s);
    // Parameters are numbered from 1, result columns from 0, as in SQLite itself.
    lookup.bindText(1, u"1000001"_s);
    ASSERT_TRUE(lookup.step());
    EXPECT_EQ(lookup.columnText(0), u"千代田"_s);
}

TEST_F(KenAllImport, ReaderOfTheOldTableKeepsWorkingDuringAndAfterTheRebuild)
{
    writeCp932File(inputPath(u"old.csv"_s), {kenAllLine(u"1000001"_s, u"旧"_s)});
    import(inputPath(u"old.csv"_s));

    store::SqliteDb harunire(u":memory:"_s);
    harunire.attach(tablePath(), u"ZipAddrs"_s);
    store::SqliteStatement lookup = harunire.prepare(u"SELECT Tyoiki FROM ZipAddrs.ZipAddrs WHERE ZipCode = ?"_s);
    // Takes the text before reset() drops the current row. The reset is needed for the next
    // bindText(), and it also ends the read, so that no open query is what keeps the old data in
    // view after the import.
    const auto look = [&](const QString &code) {
        lookup.bindText(1, code);
        const QString found = lookup.step() ? lookup.columnText(0) : QString();
        lookup.reset();
        return found;
    };
    ASSERT_EQ(look(u"1000001"_s), u"旧"_s);

    import(kSample);
    // The connection opened earlier still finds the old row, while readZipRows() opens the path
    // anew and gets 2573 rows. The new table therefore has to arrive as another file in the old
    // one's place; rows written into the same file would show up here.
    EXPECT_EQ(look(u"1000001"_s), u"旧"_s);
    EXPECT_EQ(readZipRows(dir.path()).size(), 2573u);
}

// Every failure stops the run with a message that says what failed, and
// leaves the previous table exactly as it was, with no stray file beside it.
struct FailureCase {
    const char *name;
    QStringList lines;         // the KEN_ALL.CSV written; empty: see raw and path
    QString path;              // relative to the input directory, when no lines and no raw
    // A part for which isEmpty() holds stands for the path of the input file, which is not known
    // until the fixture has made its directory; the test puts it in.
    QStringList messageParts;  // each must appear in the message
    int positionReached;       // progress position when the run stopped; -1: never set
    bool unreadable = false;   // the file is written, then made unreadable
    // Optional, because a file of zero bytes is a case of its own and must differ from a case that
    // gives no bytes. When set, it goes before lines and path.
    std::optional<QByteArray> raw = std::nullopt; // the file's bytes as they stand
};

std::ostream &operator<<(std::ostream &out, const FailureCase &c)
{
    return out << c.name;
}

class ImportFailure : public KenAllImport, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override
    {
        writeCp932File(inputPath(u"previous.csv"_s), {kenAllLine(u"1000001"_s, u"前"_s), kenAllLine(u"1000002"_s, u"後"_s)});
        import(inputPath(u"previous.csv"_s));
        previous = readZipRows(dir.path());
        // A fatal failure in SetUp() keeps the test body from running, so the body can count on a
        // previous table of two rows.
        ASSERT_EQ(previous.size(), 2u);
        previousBytes = tableBytes();
        // The import just made left position_ at 2; without a new recorder the cases that expect
        // -1 would fail.
        progress = RecordingProgress();
    }

    std::vector<ZipRow> previous;
    QByteArray previousBytes;
};

TEST_P(ImportFailure, ReportsWhatFailedAndKeepsThePreviousTable)
{
    const FailureCase &c = GetParam();
    // Permission bits do not stop root, so the file would be read and the import would succeed.
    if (c.unreadable && geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    QString path;
    if (c.raw) {
        path = inputPath();
        // Lives only in this block; its destructor writes out and closes the file before the
        // import opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*c.raw);
    } else if (c.lines.isEmpty()) {
        path = inputPath(c.path);
    } else {
        path = inputPath();
        writeCp932File(path, c.lines);
        if (c.unreadable)
            QFile::setPermissions(path, QFile::WriteOwner);
    }
    try {
        import(path);
        FAIL() << "the import did not fail";
    } catch (const store::StoreError &e) {
        for (const QString &part : c.messageParts)
            EXPECT_TRUE(e.message().contains(part.isEmpty() ? path : part)) << qPrintable(e.message());
    }
    // Shows how far the run got, and so whether a fault was found before the first line or on the
    // way through.
    EXPECT_EQ(progress.position_, c.positionReached);
    const std::vector<ZipRow> after = readZipRows(dir.path());
    ASSERT_EQ(after.size(), previous.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].counter, previous[i].counter);
        EXPECT_EQ(after[i].tyoiki, previous[i].tyoiki);
    }
    // Stricter than the comparison of rows: a rewrite with the same content could still change the
    // bytes.
    EXPECT_TRUE(tableBytes() == previousBytes) << "the previous table file changed";
    EXPECT_EQ(testsupport::directoryEntries(dir.path()), QStringList{u"ZipAddrs.db"_s});
    EXPECT_TRUE(prompter.messages.isEmpty()) << qPrintable(prompter.texts().join(u'\n'));
}

// A good line of the file as CP932 bytes, with its line break.
QByteArray goodLine(const QString &zipCode, const QString &tyoiki = u"千代田"_s)
{
    return store::cp932::encode(kenAllLine(zipCode, tyoiki)) + "\r\n";
}

// Adds no line break, unlike goodLine(), so a case can end a file or a line in the middle of a
// field.
QByteArray cp932(const QString &text)
{
    return store::cp932::encode(text);
}

// A line whose town area is the given bytes as they stand, with its line break.
// The mark "#" cannot occur inside a CP932 character: trail bytes start at 0x40.
QByteArray lineWithTownBytes(const QString &zipCode, const QByteArray &town)
{
    // The bytes go in after the encoding, because a broken double-byte pair has no text that would
    // encode to it. replace() changes every "#", so the code passed in must not contain one.
    return goodLine(zipCode, u"#"_s).replace("#", town);
}

// Files refused as a whole, such as an empty one or one without a final line break, end at -1,
// before progress starts. Two blank lines end at 2, as they must be gone through before it is
// clear that no row comes. A blank outside quotation marks separates fields: 1 3101,"100
// ","1000005" gives the four fields 1, 3101, 100 with its two blanks, and 1000005. In the CP932
// cases, 0x81 and 0x93 are lead bytes, followed by 0x20 or a carriage return, neither of which can
// be a trail byte.
const FailureCase kFailureCases[] = {
    {"missingFile", {}, u"none/KEN_ALL.CSV"_s, {u"開けませんでした"_s, QString()}, -1},
    {"directoryInsteadOfFile", {}, u"."_s, {u"開けませんでした"_s, QString()}, -1},
    {"shortLine",
     {kenAllLine(u"1000003"_s, u"一"_s), kenAllLine(u"1000004"_s, u"二"_s), uR"(13101,"100  ","1000005","ﾄｳｷｮｳﾄ")"_s,
      kenAllLine(u"1000006"_s, u"四"_s)},
     {},
     {u"3 行目"_s, u"4 項目"_s, uR"(: 13101,"100  ","1000005")"_s},
     2},
    {"eightFields",
     {uR"(13101,"100  ","1000005","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ﾁﾖﾀﾞ","東京都","千代田区")"_s},
     {},
     {u"1 行目"_s, u"8 項目"_s, uR"(: 13101,"100  ","1000005")"_s, u"…"_s},
     0},
    {"unreadableFile", {kenAllLine(u"1000003"_s, u"一"_s)}, {}, {u"開けませんでした"_s, QString()}, -1, true},
    {"unquotedBlankLeavesTooFewFields", {uR"(1 3101,"100  ","1000005")"_s}, {}, {u"1 行目"_s, u"4 項目"_s}, 0},
    // Files that are not KEN_ALL.CSV, or not all of it, never replace the table.
    {"emptyFile", {}, {}, {u"空です"_s, QString()}, -1, false, QByteArray()},
    {"blankLinesOnly", {}, {}, {u"郵便番号の行がありません"_s, QString()}, 2, false, QByteArray("\r\n  \r\n")},
    {"lastLineCutWithoutBreak",
     {},
     {},
     {u"3 行目"_s, u"改行で終わっていません"_s},
     -1,
     false,
     goodLine(u"1000003"_s) + goodLine(u"1000004"_s) + cp932(uR"(13101,"100  ","10000)"_s)},
    {"lastLineCutInsideTownArea",
     {},
     {},
     {u"2 行目"_s, u"改行で終わっていません"_s},
     -1,
     false,
     goodLine(u"1000003"_s) + cp932(uR"(13101,"100  ","1000004","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ﾃｽﾄ","東京都","千代田区","千代)"_s)},
    {"lineCutInsideTownAreaThenNextLine",
     {},
     {},
     {u"2 行目"_s, u"引用符が閉じていません"_s, uR"(: 13101,"100  ","1000004")"_s},
     1,
     false,
     goodLine(u"1000003"_s) + cp932(uR"(13101,"100  ","1000004","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ﾃｽﾄ","東京都","千代田区","千代)"_s)
         + "\r\n" + goodLine(u"1000005"_s)},
    {"nulInField",
     {},
     {},
     {u"2 行目"_s, u"NUL"_s},
     1,
     false,
     goodLine(u"1000003"_s) + lineWithTownBytes(u"1000004"_s, cp932(u"千"_s) + QByteArray(1, '\0') + cp932(u"代"_s))
         + goodLine(u"1000005"_s)},
    {"byteThatIsNotCp932",
     {},
     {},
     {u"2 行目"_s, u"63 文字目"_s, u"CP932"_s},
     1,
     false,
     goodLine(u"1000003"_s) + lineWithTownBytes(u"1000004"_s, cp932(u"千"_s) + "\x81\x20" + cp932(u"代"_s))
         + goodLine(u"1000005"_s)},
    {"cutDoubleByteCharacterBeforeTheBreak",
     {},
     {},
     {u"1 行目"_s, u"CP932"_s},
     0,
     false,
     cp932(kenAllLine(u"1000003"_s, u"千代田"_s)).chopped(1) + QByteArray("\x93\r\n")},
    {"thirteenFieldsOfTheBusinessFile",
     {uR"(01101,"(ｶﾌﾞ) ﾆﾎﾝｹｲｻﾞｲｼﾝﾌﾞﾝｼﾔ","株式会社　日本経済新聞社","北海道","札幌市中央区","北一条西","６丁目","0608621","060  ","札幌中央",0,0,0)"_s},
     {},
     {u"1 行目"_s, u"13 項目"_s, u"15 項目"_s},
     0},
    {"sixteenFields",
     {kenAllLine(u"1000003"_s, u"一"_s), kenAllLine(u"1000004"_s, u"二"_s) + u",0"_s},
     {},
     {u"2 行目"_s, u"多すぎます"_s, u"16 項目"_s},
     1},
    {"fieldOneOfFourDigits",
     {kenAllLine(u"1000003"_s, u"一"_s).replace(u"13101,"_s, u"1310,"_s)},
     {},
     {u"1 行目"_s, u"地方公共団体コード"_s, u"「1310」"_s},
     0},
    {"fieldOneOfFullWidthDigits",
     {kenAllLine(u"1000003"_s, u"一"_s), kenAllLine(u"1000004"_s, u"二"_s).replace(u"13101,"_s, u"１３１０１,"_s)},
     {},
     {u"2 行目"_s, u"地方公共団体コード"_s},
     1},
    {"postalCodeWithHyphen",
     {kenAllLine(u"100-0003"_s, u"一"_s)},
     {},
     {u"1 行目"_s, u"郵便番号"_s, u"「100-0003」"_s},
     0},
    {"postalCodeOfSixDigits", {kenAllLine(u"100003"_s, u"一"_s)}, {}, {u"1 行目"_s, u"7 桁"_s}, 0},
    {"postalCodeOfFullWidthDigits", {kenAllLine(u"１０００００３"_s, u"一"_s)}, {}, {u"1 行目"_s, u"郵便番号"_s}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImportFailure, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(KenAllImport, MissingTableDirectoryFailsWithoutCreatingIt)
{
    const QString missing = QDir(dir.path()).filePath(u"missing"_s);
    try {
        yorimichi::importKenAll(missing, kSample, progress, prompter);
        FAIL() << "the import did not fail";
    } catch (const store::StoreError &e) {
        // The message must give both the reason and the path, and the directory must still be
        // absent afterwards.
        EXPECT_TRUE(e.message().contains(u"ディレクトリがありません"_s)) << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains(missing)) << qPrintable(e.message());
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(KenAllImport, UnwritableTableDirectoryFailsAndNamesIt)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    // Reading and entering stay allowed, so the directory can be listed and it is the creation of
    // a file in it that fails.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    try {
        import(kSample);
        // Must not return from the test as FAIL() would: the write permission has to be given back
        // below, or QTemporaryDir could not remove what is in the directory.
        ADD_FAILURE() << "the import did not fail";
    } catch (const store::StoreError &e) {
        EXPECT_TRUE(e.message().contains(dir.path())) << qPrintable(e.message());
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A well-formed file far shorter than the table it would replace may be a
// download cut at a line boundary: the user decides.
class ShrinkQuestion : public KenAllImport {
protected:
    // Ten rows make the share easy to read: a file of nine lines is 90 percent of the table, one
    // of eight is 80.
    void SetUp() override
    {
        QStringList ten;
        // One digit completes the code, so i must stay below 10; with 10 the code would have eight
        // digits instead of seven.
        for (int i = 0; i < 10; ++i)
            ten << kenAllLine(u"100000%1"_s.arg(i), u"前"_s);
        writeCp932File(inputPath(u"previous.csv"_s), ten);
        import(inputPath(u"previous.csv"_s));
        previousBytes = tableBytes();
        ASSERT_EQ(readZipRows(dir.path()).size(), 10u);
    }

    // Writes the file anew at each call and returns its path. The same limit holds as in SetUp():
    // at most ten lines, or the codes grow to eight digits.
    QString fileOf(int lines)
    {
        QStringList list;
        for (int i = 0; i < lines; ++i)
            list << kenAllLine(u"200000%1"_s.arg(i), u"新"_s);
        writeCp932File(inputPath(), list);
        return inputPath();
    }

    QByteArray previousBytes;
};

TEST_F(ShrinkQuestion, NoKeepsTheOldTableAsItWas)
{
    prompter.answers = {store::Prompter::Answer::No};
    const yorimichi::ImportResult result = yorimichi::importKenAll(dir.path(), fileOf(8), progress, prompter);
    EXPECT_FALSE(result.replaced);
    // The count is that of the lines read from the file, not of the table, which still has its ten
    // rows.
    EXPECT_EQ(result.rows, 8);
    // Has to end the test when nothing was asked, since the lines below read the first message.
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].kind, u"confirmYesNo"_s);
    EXPECT_TRUE(prompter.messages[0].text.contains(u"8 行"_s)) << qPrintable(prompter.messages[0].text);
    EXPECT_TRUE(prompter.messages[0].text.contains(u"10 行"_s)) << qPrintable(prompter.messages[0].text);
    EXPECT_TRUE(tableBytes() == previousBytes) << "the previous table file changed";
    EXPECT_EQ(testsupport::directoryEntries(dir.path()), QStringList{u"ZipAddrs.db"_s});
}

TEST_F(ShrinkQuestion, YesReplacesTheTable)
{
    prompter.answers = {store::Prompter::Answer::Yes};
    const yorimichi::ImportResult result = yorimichi::importKenAll(dir.path(), fileOf(8), progress, prompter);
    EXPECT_TRUE(result.replaced);
    ASSERT_EQ(prompter.messages.size(), 1);
    const std::vector<ZipRow> rows = readZipRows(dir.path());
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].tyoiki, u"新"_s);
    EXPECT_EQ(testsupport::directoryEntries(dir.path()), QStringList{u"ZipAddrs.db"_s});
}

TEST_F(ShrinkQuestion, NinetyPercentOrMoreIsNotAsked)
{
    // Nine of ten is exactly 90 percent, which still passes without a question; eight of ten is
    // asked about.
    const yorimichi::ImportResult result = yorimichi::importKenAll(dir.path(), fileOf(9), progress, prompter);
    EXPECT_TRUE(result.replaced);
    // Needed beside the check of replaced: the prompter says yes by default, so a question would
    // otherwise go unnoticed.
    EXPECT_TRUE(prompter.messages.isEmpty()) << qPrintable(prompter.texts().join(u'\n'));
    EXPECT_EQ(readZipRows(dir.path()).size(), 9u);
}

// What a killed run leaves: its temporary table and journal. The next run
// removes them, and nothing else, nor the file of a run still going on.
TEST_F(KenAllImport, LeftoversOfAKilledRunGoAndOtherFilesStay)
{
    const QDir table(dir.path());
    // Gives all files the same content, so the import can tell leftovers from foreign files by
    // name alone. The ASSERT_TRUE leaves just the lambda, not the test.
    const auto touch = [&](const QString &name) {
        QFile file(table.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(name);
        file.write("SQLite format 3");
    };
    // The names to go have six letters or digits between "ZipAddrs.db." and ".new", with or
    // without "-journal" after it. Q1w2E3 has a journal without its table, which must go too.
    const QStringList leftovers{u"ZipAddrs.db.aBcDeF.new"_s, u"ZipAddrs.db.aBcDeF.new-journal"_s,
                                u"ZipAddrs.db.Q1w2E3.new-journal"_s, u"ZipAddrs.db.zzzzzz.new"_s};
    // Each name misses the pattern in one point: no such middle part at all, three or seven
    // characters in it, a hyphen among the six, something before or after the pattern, another
    // table's name, or the ending "-wal".
    const QStringList foreign{u"ZipAddrs.db.bak"_s,           u"ZipAddrs.db.abc.new"_s,
                              u"ZipAddrs.db.abcdefg.new"_s,   u"ZipAddrs.db.aBcDeF.new.keep"_s,
                              u"ZipAddrs.db.aBc-eF.new"_s,    u"MyZipAddrs.db.aBcDeF.new"_s,
                              u"Jusho.db.aBcDeF.new"_s,       u"ZipAddrs.db.aBcDeF.new-wal"_s};
    for (const QString &name : leftovers + foreign)
        touch(name);
    table.mkdir(u"ZipAddrs.db.dIrDiR.new"_s); // a folder is never ours

    // Another run building its table at the same time.
    yorimichi::PendingTableFile running(dir.path(), u"ZipAddrs.db"_s);
    // This name is chosen at run time, so it is read from the object for the expected list.
    const QString runningName = QFileInfo(running.path()).fileName();

    import(kSample);

    QStringList expected = foreign;
    expected << u"ZipAddrs.db"_s << u"ZipAddrs.db.dIrDiR.new"_s << runningName;
    // Lists compare entry by entry, so the expected names must be put in order first.
    expected.sort();
    EXPECT_EQ(testsupport::directoryEntries(dir.path()), expected);
}

TEST_F(KenAllImport, LeftoversGoEvenWhenTheRunThenFails)
{
    // Opening for writing is enough to create the file; it stays empty and is closed before the
    // import runs.
    QFile leftover(QDir(dir.path()).filePath(u"ZipAddrs.db.aBcDeF.new"_s));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    EXPECT_THROW(import(inputPath(u"missing.csv"_s)), store::StoreError);
    // The input does not exist, yet the leftover is gone, so removing it cannot depend on a
    // successful read. The empty list also shows that a failed first run leaves no ZipAddrs.db
    // behind.
    EXPECT_EQ(testsupport::directoryEntries(dir.path()), QStringList());
}

} // namespace
