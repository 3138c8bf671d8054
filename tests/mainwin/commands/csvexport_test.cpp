/*
 * Runs the CSV export on a small address table in a private profile and compares the resulting
 * files byte by byte, then checks what is left on disk when an export is refused, stopped or
 * fails. The tests fill the table, set a filter or an open edit if they need one, and only then
 * export, because the result depends on the state the dataset is in. An export can end in three
 * ways besides success: an empty result when nothing was written, a summary marked as cancelled,
 * or a thrown StoreError. Several tests also list the folder, so a leftover working file would be
 * noticed.
 */
#include "addressbookfixture.h"
#include "store/cp932.h"
#include "mainwin/commands/csvexport.h"
#include "mainwin/commands/selectionfilter.h"
#include "store/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace mainwin;
using store::Dataset;

namespace {

// A missing file and an empty one both give an empty array, so callers that care about the
// difference also check that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed assertion ends only this helper, not the calling test. The file is closed on return, so
// the bytes are on disk before the next step.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class CsvExport : public AddressBookTest {
protected:
    // The profile belongs to the base class and is therefore ready by the time this body creates
    // the folder in it.
    CsvExport() { QDir().mkpath(folder()); }

    QString folder() { return profile.path(QStringLiteral("export")); }

    // Two shown records, stored in the opposite of reading order, and a hidden one.
    void fill()
    {
        // The values cover what a CSV writer can get wrong: quotes in the name, a comma in the
        // address, a line feed in the remarks and two characters that CP932 lacks. This record is
        // stored first but its reading begins with ヤ, so it is shown second, after アベ.
        addRecord(QStringLiteral("山田 \"太郎\""), {{"Hurigana", QStringLiteral("ヤマダ タロウ")},
                                                   {"Renban", 7},
                                                   {"SimeiKeisho", QStringLiteral("様")},
                                                   {"YubinBango", QStringLiteral("100-0001")},
                                                   {"Jusho1", QStringLiteral("東京都千代田区1,2")},
                                                   {"Jusho2", QStringLiteral("\U00020BB7野ビル")}, // no CP932 form
                                                   {"TelNumber", QStringLiteral("03-1111-2222")},
                                                   {"EMail", QStringLiteral("taro@example.jp")},
                                                   {"Kaishamei", QStringLiteral("春楡商事")},
                                                   {"IsInsatu", true},
                                                   {"Sohusaki", QStringLiteral("勤務先")},
                                                   {"Aidagara", QStringLiteral("友人\u00A9")}, // no CP932 form
                                                   {"Tanjobi", QDate(1980, 2, 3)},
                                                   {"Seibetu", QStringLiteral("男")},
                                                   {"Bikou", QStringLiteral("一行目\n二行目")},
                                                   {"Sakuseibi", QDate(2020, 1, 2)},
                                                   {"Kosinbi", QDate(2021, 3, 4)}});
        addRecord(QStringLiteral("阿部"), {{"Hurigana", QStringLiteral("アベ")}});
        // By reading alone this record would come first, so an export that ignored the filter
        // would differ right after the header.
        addRecord(QStringLiteral("非表示"), {{"Hurigana", QStringLiteral("ア")}, {"IsDispData", false}});
    }
};

TEST_F(CsvExport, WritesTheShownRecordsAsTheFixtureHoldsThem)
{
    fill();
    const QString path = folder() + QStringLiteral("/住所録.csv");
    const auto summary = exportShownRecordsToCsv(addresses(), path);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->filePath, path);
    // One replacement comes from Jusho2 and one from Aidagara. The first of these characters takes
    // two UTF-16 units but counts once, otherwise the sum would be 3.
    EXPECT_EQ(summary->replacedCharacters, 2);

    const QByteArray expected = readFile(QStringLiteral(HARUNIRE_COMMANDS_TEST_DATA "/expected_export.csv"));
    // Without this check, a missing reference file and a missing export would both read as empty
    // and compare equal.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(readFile(path), expected);

    // The last shown record is current afterwards.
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
    EXPECT_EQ(addresses().currentIndex(), 1);
    EXPECT_EQ(addresses().text(u"Simei"), QStringLiteral("山田 \"太郎\""));
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList({QStringLiteral("住所録.csv")}));
}

TEST_F(CsvExport, WritesOnlyWhatTheSelectionShows)
{
    fill();
    // The selection leaves one of the two shown records.
    ASSERT_TRUE(applySelection(addresses(), {true, false, Destination::Jitaku}));
    const QString path = folder() + QStringLiteral("/home.csv");
    ASSERT_TRUE(exportShownRecordsToCsv(addresses(), path));
    // Splitting at line feeds works as a line count only because the remaining record has none
    // inside its values. The other record's remarks contain one and would add a piece.
    const QList<QByteArray> lines = readFile(path).split('\n');
    ASSERT_EQ(lines.size(), 3); // header, one record, nothing after the last line end
    EXPECT_TRUE(lines[1].startsWith("\"2\",\"True\",\"\","));
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST_F(CsvExport, StoresAPendingEditFirst)
{
    fill();
    ASSERT_TRUE(addresses().first());
    ASSERT_TRUE(addresses().edit());
    // The new text exists only in the open edit at this point. The export has to post it before
    // reading the rows, which also brings the dataset back to Browse.
    addresses().setText(u"Jusho1", QStringLiteral("書きかけ"));
    const QString path = folder() + QStringLiteral("/pending.csv");
    ASSERT_TRUE(exportShownRecordsToCsv(addresses(), path));
    EXPECT_EQ(addresses().state(), Dataset::State::Browse);
    // The file is in CP932, so the text searched for is encoded the same way first.
    EXPECT_TRUE(readFile(path).contains(store::cp932::encode(u"\"書きかけ\"")));
}

TEST_F(CsvExport, ARefusedPostWritesNothing)
{
    fill();
    // A new record without a name cannot be posted. The export then gives an empty result, and the
    // dataset stays in Insert so that the entry can be completed.
    ASSERT_TRUE(addresses().insert());
    const QString path = folder() + QStringLiteral("/refused.csv");
    EXPECT_FALSE(exportShownRecordsToCsv(addresses(), path));
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("「氏名」が入力されていません。")}));
    EXPECT_EQ(addresses().state(), Dataset::State::Insert);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(CsvExport, WithNoRecordShownNothingIsWritten)
{
    fill();
    // With these marks no record passes the filter. The export then creates no file at all, not
    // even one with only the header.
    ASSERT_TRUE(applySelection(addresses(), {true, true, Destination::Jitaku}));
    ASSERT_EQ(addresses().recordCount(), 0);
    const QString path = folder() + QStringLiteral("/none.csv");
    EXPECT_FALSE(exportShownRecordsToCsv(addresses(), path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Records the steps reported and stops the work once asked to.
class RecordingProgress : public store::Progress {
public:
    // A negative stopAt means the work is never stopped.
    explicit RecordingProgress(int stopAt = -1) : m_stopAt(stopAt) {}
    std::vector<int> steps;

protected:
    // Returning false asks the export to stop. With stopAt 2, the report of 0 continues since 0 <
    // 2, and the report of 2 stops; with stopAt 0 the first report already stops. The step is
    // stored before the decision, so the stopping one is recorded too.
    bool doneChanged() override
    {
        steps.push_back(done());
        return m_stopAt < 0 || done() < m_stopAt;
    }

private:
    int m_stopAt;
};

TEST_F(CsvExport, ReportsProgressToTheLastRecord)
{
    fill();
    RecordingProgress progress;
    const auto summary = exportShownRecordsToCsv(addresses(), folder() + QStringLiteral("/p.csv"), &progress);
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->cancelled);
    // For two records there is one report at the start and one at the end, with none for the
    // record between.
    EXPECT_EQ(progress.steps, std::vector<int>({0, 2}));
    // Passing a progress object must not change the bytes written.
    EXPECT_EQ(readFile(summary->filePath), readFile(QStringLiteral(HARUNIRE_COMMANDS_TEST_DATA "/expected_export.csv")));
}

TEST_F(CsvExport, AStoppedExportLeavesNoFileAndAnEarlierOneAsItWas)
{
    fill();
    const QString fresh = folder() + QStringLiteral("/fresh.csv");
    const QString earlier = folder() + QStringLiteral("/earlier.csv");
    writeFile(earlier, "earlier export\r\n");
    // Stopping at 2 happens when both records have been handled, and even then the finished output
    // must be dropped.
    for (int stopAt : {0, 2}) { // before the first record, after the last
        for (const QString &path : {fresh, earlier}) {
            RecordingProgress progress(stopAt);
            const auto summary = exportShownRecordsToCsv(addresses(), path, &progress);
            // A stopped export still returns a summary, unlike a refused one, so callers have to
            // look at cancelled as well.
            ASSERT_TRUE(summary);
            EXPECT_TRUE(summary->cancelled);
        }
        EXPECT_FALSE(QFileInfo::exists(fresh));
        EXPECT_EQ(readFile(earlier), QByteArray("earlier export\r\n"));
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList({QStringLiteral("earlier.csv")}));
    }
}

// What the export writes, worked out value by value through the cursor: the
// text form of each value as the cursor gives it, quotes doubled, in CP932.
QByteArray exportThroughTheCursor(const Dataset &addresses)
{
    // Header and rows both follow the column order of the layout, which keeps each value under its
    // label.
    const std::vector<store::Column> &columns = addresses.layout().columns;
    QByteArray out;
    int replaced = 0;
    // The quotes are doubled in a copy, before the outer pair is added, so that the outer pair
    // stays single: a"b becomes "a""b".
    auto quoted = [&](const QString &text) {
        QString doubled = text;
        out += store::cp932::encode(u'"' + doubled.replace(u'"', QStringLiteral("\"\"")) + u'"', &replaced);
    };
    for (size_t i = 0; i < columns.size(); ++i) {
        out += i > 0 ? "," : "";
        quoted(columns[i].displayLabel());
    }
    out += "\r\n";
    // Rows are read by index through a const reference, so the current record is not moved.
    for (int row = 0; row < addresses.recordCount(); ++row) {
        for (size_t i = 0; i < columns.size(); ++i) {
            out += i > 0 ? "," : "";
            const QVariant value = addresses.valueAt(row, int(i));
            // Picture bytes are written as they are, without passing through the text encoder,
            // which could change them. Only quotes are doubled: the bytes 22 41 0A come out as 22
            // 22 22 41 0A 22.
            if (columns[i].type == store::ColumnType::Graphic)
                out += '"' + value.toByteArray().replace("\"", "\"\"") + '"';
            else
                quoted(Dataset::textOf(columns[i], value));
        }
        out += "\r\n";
    }
    return out;
}

TEST_F(CsvExport, WritesEveryStoredValueAsTheCursorShowsIt)
{
    fill();
    // Values as other tools leave them: marks as text or reals, numbers as
    // text, dates in other forms or impossible, texts that are not UTF-8 or
    // begin with a byte-order mark, blobs in text columns.
    const char *const rows[] = {
        "'True', 'abc', CAST(x'ff41' AS TEXT), '2020-02-30', x'22410a', 2",
        "0.5, 3.7, CAST(x'efbbbf41' AS TEXT), '2020/01/05', 'text \"picture\"', 'yes'",
        "2, '42', x'8e9a', '2020-1-5', NULL, 0",
        "NULL, NULL, 'a\"b,c' || char(10) || 'd', '0001-01-01', NULL, 1",
        "1, 7, '😀 ' || char(0) || ' 末尾', '9999-12-31', NULL, -1",
        "1, -3, '', 20200101, NULL, 1.0",
        "1, 0, 'ア', '2020-01-05T10:00', NULL, NULL",
        "1, 0, 'イ', 'garbage', NULL, 'True'",
    };
    for (const char *values : rows) {
        // Plain SQL goes around the dataset, which would otherwise set the values through its own
        // columns. This is how the odd types and forms reach the table.
        dm.database().exec(QStringLiteral(
            "INSERT INTO \"Jusho\".\"Jusho\" (IsDispData, Renban, Simei, Tanjobi, Gazou, IsInsatu) VALUES (%1)")
                               .arg(QString::fromUtf8(values)));
    }
    ASSERT_TRUE(addresses().setFilter(QString(), true));
    // The rows were inserted without the dataset taking part, so it has to read the table again.
    ASSERT_TRUE(addresses().refresh());
    // The count is 3 + 8 = 11, which means that the hidden record and the rows with unusual marks
    // are exported too.
    ASSERT_EQ(addresses().recordCount(), 3 + int(std::size(rows)));

    const QString path = folder() + QStringLiteral("/awkward.csv");
    ASSERT_TRUE(exportShownRecordsToCsv(addresses(), path));
    // The expected bytes use the same encoder and text form as the program, so this compares two
    // routes to one result. The stored reference file in the first test is what fixes the actual
    // bytes.
    EXPECT_EQ(readFile(path), exportThroughTheCursor(addresses()));
}

TEST(CsvFileName, GetsTheSuffixOnlyWhenItHasNone)
{
    // A trailing dot counts as no suffix and is not doubled, and a dot in a folder name is not
    // taken for one. A different suffix such as .txt is kept.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/tmp/住所録"), QStringLiteral("/tmp/住所録.csv")},
        {QStringLiteral("/tmp/住所録."), QStringLiteral("/tmp/住所録.csv")},
        {QStringLiteral("/tmp/v1.0/住所録"), QStringLiteral("/tmp/v1.0/住所録.csv")},
        {QStringLiteral("/tmp/住所録.csv"), QStringLiteral("/tmp/住所録.csv")},
        {QStringLiteral("/tmp/住所録.txt"), QStringLiteral("/tmp/住所録.txt")},
    };
    for (const auto &[chosen, expected] : cases)
        EXPECT_EQ(csvFileNameWithSuffix(chosen), expected);
}

TEST_F(CsvExport, ANameWithoutSuffixGetsCsv)
{
    fill();
    const auto summary = exportShownRecordsToCsv(addresses(), folder() + QStringLiteral("/住所録"));
    ASSERT_TRUE(summary);
    // The summary carries the name actually used, with the suffix added, so callers should report
    // that one and not the name they passed in.
    EXPECT_EQ(summary->filePath, folder() + QStringLiteral("/住所録.csv"));
    EXPECT_TRUE(QFileInfo::exists(summary->filePath));
}

// Limits the size of files this process writes, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // The signal is ignored before the limit is set, because its default action ends the
        // process. Once ignored, a write beyond the limit simply fails with an error the export
        // can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted first, so the signal is not given back its old action while the low
        // limit still holds.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another object
    // still relies on them.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

enum class Failure { MissingFolder, ReadOnlyFolder, DiskFull };

class CsvExportFailure : public CsvExport, public ::testing::WithParamInterface<Failure> {};

TEST_P(CsvExportFailure, NamesTheFileAndLeavesAnEarlierOneIntact)
{
    fill();
    const Failure failure = GetParam();
    // Root is not bound by the folder's permission bits, so the expected failure would not occur.
    if (failure == Failure::ReadOnlyFolder && geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString dir = failure == Failure::MissingFolder ? folder() + QStringLiteral("/missing") : folder();
    const QString path = dir + QStringLiteral("/住所録.csv");
    const QByteArray earlier = "earlier export\r\n";
    // The earlier file is written before any limit or permission is changed, so that the setup
    // itself cannot fail from them.
    if (failure != Failure::MissingFolder)
        writeFile(path, earlier);

    QString message;
    {
        // The limit applies to the whole process. The optional creates it for one case only, and
        // the end of this block lifts it before the results are checked.
        std::optional<FileSizeLimit> limit;
        // The header and two records need more than 64 bytes, so the write breaks off partway.
        if (failure == Failure::DiskFull)
            limit.emplace(64);
        // The folder loses its write bit but the earlier file keeps its own. The failure therefore
        // depends on the export having to create a file in the folder.
        if (failure == Failure::ReadOnlyFolder)
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        try {
            // If nothing is thrown, message stays empty and the comparison after the block fails.
            exportShownRecordsToCsv(addresses(), path);
        } catch (const store::StoreError &error) {
            message = error.message();
        }
        // Files in the folder can be created or deleted again only with the write bit back. For
        // the missing folder the call fails, and its result is ignored.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Only the beginning with the full path is fixed; the text after it may vary.
    EXPECT_TRUE(message.startsWith(QStringLiteral("CSVファイル「%1」へ書き込めませんでした。").arg(path)))
        << message.toStdString();
    if (failure == Failure::MissingFolder) {
        // The export must not create the missing folder by itself.
        EXPECT_FALSE(QFileInfo::exists(dir));
    } else {
        EXPECT_EQ(readFile(path), earlier);
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({QStringLiteral("住所録.csv")}));
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, CsvExportFailure,
                         ::testing::Values(Failure::MissingFolder, Failure::ReadOnlyFolder, Failure::DiskFull),
                         [](const auto &info) {
                             switch (info.param) {
                             case Failure::MissingFolder:
                                 return std::string("missingFolder");
                             case Failure::ReadOnlyFolder:
                                 return std::string("readOnlyFolder");
                             case Failure::DiskFull:
                                 return std::string("diskFull");
                             }
                             // Reached only by a value outside the enum; it gives every path a
                             // return value.
                             return std::string();
                         });

} // namespace

// The user guide tells what the export does: it asks before replacing a file
// and doubles the quotes inside a value.
TEST(CsvExportGuide, DescribesTheExportAsItBehaves)
{
    QFile guide(QStringLiteral(HARUNIRE_DOCS_DIR "/help.html"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(guide.readAll());
    const qsizetype start = html.indexOf(QStringLiteral("<section id=\"ctx-19\">"));
    ASSERT_GE(start, 0);
    // The length is the end position minus the start: a section from 100 to 400 gives 300
    // characters. Searching only this part keeps wording elsewhere in the guide from deciding the
    // test.
    const QString section = html.mid(start, html.indexOf(QStringLiteral("</section>"), start) - start);
    EXPECT_FALSE(section.contains(QStringLiteral("確認なしに上書き")));
    EXPECT_TRUE(section.contains(QStringLiteral("置き換えてよいか確認します")));
    EXPECT_TRUE(section.contains(QStringLiteral("2つ重ねて")));
}
