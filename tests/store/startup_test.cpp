/*
 * Constructs TDtmJushoroku in a prepared profile and checks what start-up leaves behind: folders
 * and SQLite files on disk, active datasets, and the texts put to the ScriptedPrompter. A test
 * creates its TestProfile first, then prepares settings or files, and constructs the data module
 * last, because the constructor does the start-up work. Where a test needs the book's files for
 * itself, an inner scope destroys the module first, since an open book stays locked. The helpers
 * look into a file through a SqliteDb of their own, independent of the module.
 */
#include "store/addresslayouts.h"
#include "store/appsettings.h"
#include "store/dtmjushoroku.h"
#include "store/nengalayout.h"
#include "tests/support/scriptedprompter.h"
#include "store/sqlitedb.h"
#include "tests/support/readonlydirectory.h"
#include "store/rowindexprefetch.h"
#include "tests/support/testenvironment.h"
#include "store/ziptablelayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace store;

namespace {

// Stands alone when the folder is missing, and is followed by kOpenElsewhere in the same message
// when another instance holds the book.
const QString kConnectFailed = QStringLiteral("データベースへ接続できませんでした。");
const QString kOpenElsewhere = QStringLiteral("この住所録は別のハルニレで開かれているようです。");
const QString kArgumentFailed = QStringLiteral("保存先フォルダがないか、または、作成できません。\n"
                                               "正しい保存先フォルダを指定してください。\n"
                                               "プログラムを終了します。");

QStringList storedColumns(const QString &file, const QString &table)
{
    SqliteDb db(file, false);
    SqliteStatement info = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    info.bindText(1, table);
    QStringList names;
    while (info.step())
        names << info.columnText(0);
    return names;
}

QStringList layoutColumns(const TableLayout &layout)
{
    QStringList names;
    for (const Column &c : layout.columns)
        names << c.name;
    return names;
}

// Gives the first column of the first row, or -1 when there is no row, a value that none of the
// expected counts and versions here can equal.
qint64 scalar(const QString &file, const QString &sql)
{
    SqliteDb db(file, false);
    SqliteStatement query = db.prepare(sql);
    return query.step() ? query.columnInt(0) : -1;
}

// Goes through the dataset's own append, set and post steps, as an edit in the program would. A
// failed ASSERT leaves only this helper, so callers check recordCount where the row matters.
void addPerson(TDtmJushoroku &dm, const QString &name)
{
    Dataset &t = dm.DBTableJushoroku();
    ASSERT_TRUE(t.append());
    t.setText(u"Simei", name);
    ASSERT_TRUE(t.post());
}

} // namespace

TEST(Startup, FirstStartCreatesDirectoriesTablesAndIndexes)
{
    TestProfile profile;
    ScriptedPrompter prompter;
    {
        // The scope ends before storedColumns and scalar open the same files, so the module no
        // longer holds its lock on them.
        TDtmJushoroku dm(prompter, QString());
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(dm.DataDir(), profile.dataDir());
        EXPECT_EQ(dm.DocDir(), profile.profile() + QStringLiteral("/Documents/Ostrel/Harunire"));
        EXPECT_TRUE(dm.DBTableJushoroku().isActive());
        EXPECT_TRUE(dm.DBTableGazou().isActive());
        EXPECT_TRUE(dm.DBTableZipAddrs().isActive());
        EXPECT_EQ(dm.DBTableJushoroku().recordCount(), 0);
        // The filter is in place from the start, so a record count taken through this dataset
        // covers the rows that pass it.
        EXPECT_EQ(dm.DBTableJushoroku().filterText(), QStringLiteral("[IsDispData] = True"));
        EXPECT_TRUE(dm.DBTableJushoroku().isFiltered());
    }
    struct Expected {
        const TableLayout &layout;
        const char *file;
        const char *index;
    };
    for (const Expected &e : {Expected{jushoLayout(), kJushoFileName, "KanaJun"},
                              Expected{gazouLayout(), kGazouFileName, "MasterCounterIdx"},
                              Expected{zipAddrsLayout(), kZipAddrsFileName, "ZipCodeNdx"},
                              Expected{nengaLayout(), kNengaFileName, "NendoIdx"}}) {
        const QString file = profile.dataDir() + u'/' + QString::fromLatin1(e.file);
        ASSERT_TRUE(QFileInfo::exists(file)) << e.file;
        EXPECT_EQ(storedColumns(file, e.layout.name), layoutColumns(e.layout)) << e.file;
        // A newly created file carries version 1. The tests for newer files below raise this
        // number to 2.
        EXPECT_EQ(scalar(file, QStringLiteral("PRAGMA user_version")), 1) << e.file;
        EXPECT_EQ(scalar(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name='%1'")
                                   .arg(QString::fromLatin1(e.index))),
                  1)
            << e.file;
    }
}

TEST(Startup, SecondStartKeepsTablesAndRows)
{
    TestProfile profile;
    ScriptedPrompter prompter;
    {
        TDtmJushoroku dm(prompter, QString());
        addPerson(dm, QStringLiteral("山田太郎"));
    }
    const QString file = profile.dataDir() + QStringLiteral("/Jusho.db");
    // A column added by someone else proves the table is not created anew or altered.
    {
        // Opened between the two starts, when no module holds the file. The scope closes this
        // connection again before the second start.
        SqliteDb db(file, false);
        db.exec(QStringLiteral("CREATE TABLE Extra (x)"));
    }
    {
        TDtmJushoroku dm(prompter, QString());
        EXPECT_TRUE(prompter.messages.empty());
        ASSERT_EQ(dm.DBTableJushoroku().recordCount(), 1);
        EXPECT_EQ(dm.DBTableJushoroku().text(u"Simei"), QStringLiteral("山田太郎"));
    }
    // A count of 1 shows that the marker table outlived the second start; a file built afresh from
    // the layouts would give 0.
    EXPECT_EQ(scalar(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='Extra'")), 1);
}

TEST(Startup, ArgumentIsCreatedAndUsedWhileTheDefaultIsStillMade)
{
    TestProfile profile;
    ScriptedPrompter prompter;
    // Neither level of this path exists yet, so start-up has to create the parent as well as the
    // folder itself.
    const QString argument = profile.path(QStringLiteral("elsewhere/book"));
    TDtmJushoroku dm(prompter, argument);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(dm.DataDir(), argument);
    EXPECT_EQ(dm.paths().databaseDir, argument);
    EXPECT_TRUE(QFileInfo::exists(argument + QStringLiteral("/Jusho.db")));
    // The default folder is made even though an argument is given, but no book is put into it.
    EXPECT_TRUE(QFileInfo(profile.dataDir()).isDir());
    EXPECT_FALSE(QFileInfo::exists(profile.dataDir() + QStringLiteral("/Jusho.db")));
    EXPECT_FALSE(dm.quitRequested());
}

TEST(Startup, ArgumentThatCannotBeCreatedAsksToEnd)
{
    TestProfile profile;
    // A plain file takes the place of a parent folder, so creating afile/sub must fail on any
    // platform and whatever rights the user has.
    QFile blocker(profile.path(QStringLiteral("afile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedPrompter prompter;
    const QString argument = profile.path(QStringLiteral("afile/sub"));
    TDtmJushoroku dm(prompter, argument);
    // The request to end is only a flag: the constructor returns normally, and the caller has to
    // ask for it.
    EXPECT_TRUE(dm.quitRequested());
    EXPECT_EQ(dm.DataDir(), argument);
    // The rest of start-up still runs: the connection fails in the missing folder.
    EXPECT_EQ(prompter.texts(), QStringList({kArgumentFailed, kConnectFailed}));
}

TEST(Startup, DefaultThatCannotBeCreatedIsToldAndStartUpGoesOn)
{
    TestProfile profile;
    // The default data folder lies below the profile path. With a file sitting at that path, the
    // default cannot be created, while the folder given as the argument still can.
    QFile blocker(profile.profile());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(profile.profile()).path()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // the profile "directory" is a file
    blocker.close();
    ScriptedPrompter prompter;
    const QString argument = profile.path(QStringLiteral("book"));
    TDtmJushoroku dm(prompter, argument);
    // Exactly one message is expected. The failed default folder is reported but does not count as
    // a reason to quit, because the book opens in the folder from the argument.
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("ディレクトリーを作成できませんでした。")}));
    EXPECT_TRUE(dm.DBTableJushoroku().isActive());
    EXPECT_FALSE(dm.quitRequested());
}

TEST(Startup, SettingsValueOverridesTheDatabaseDirectoryButNotTheCaption)
{
    TestProfile profile;
    const QString other = profile.path(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    {
        // The settings object is destroyed before the module is constructed, so the value is
        // written by the time start-up reads it.
        AppSettings settings;
        settings.writeString(QStringLiteral("Database"), QStringLiteral("Directory"), other);
    }
    ScriptedPrompter prompter;
    const QString argument = profile.path(QStringLiteral("argument"));
    TDtmJushoroku dm(prompter, argument);
    EXPECT_TRUE(prompter.messages.empty());
    // Two folders are kept apart here: DataDir() still names the argument, while
    // paths().databaseDir names the folder from the settings, and the files are created in the
    // latter.
    EXPECT_EQ(dm.DataDir(), argument);
    EXPECT_EQ(dm.paths().databaseDir, other);
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/Jusho.db")));
    EXPECT_FALSE(QFileInfo::exists(argument + QStringLiteral("/Jusho.db")));
}

// A path written into the settings file by hand, without the quoting the
// file's form would want, is taken as written.
class HandWrittenDirectory : public ::testing::TestWithParam<const char *> {};

TEST_P(HandWrittenDirectory, IsReadAsWritten)
{
    TestProfile profile;
    // The parameter serves as folder name and as settings text alike, so a value cut at a comma,
    // semicolon or hash sign would lead to a folder that does not exist, and the connection would
    // fail.
    const QString other = profile.path(QString::fromUtf8(GetParam()));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString file = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kobaltia"),
                                   AppSettings::applicationKey())
                             .fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The two blanks after the value must be dropped, but those inside it kept, as in "e ,
        // f,g". The sections before and after show that the value ends at its own line.
        ini.write("[Font]\nFontSize=12\n\n[Database]\nDirectory = " + other.toUtf8() + "  \n[Grid]\nBand0=200\n");
    }
    ScriptedPrompter prompter;
    TDtmJushoroku dm(prompter, QString());
    EXPECT_TRUE(prompter.messages.empty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(dm.paths().databaseDir, other);
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/Jusho.db")));
    AppSettings settings;
    // The default passed is 11, so 12 can only come from the file: the neighbouring section is
    // still readable after start-up.
    EXPECT_EQ(settings.readInt(QStringLiteral("Font"), QStringLiteral("FontSize"), 11), 12);
}

// Commas normally separate list items in a settings file and semicolons start comments, so these
// names are the ones a strict INI reader would split or cut short. The last is the ordinary case
// for comparison.
INSTANTIATE_TEST_SUITE_P(Paths, HandWrittenDirectory,
                         ::testing::Values("住所録, 2026", "a;b", "c#d", "e , f,g", "plain"));

// Unlike a folder given as the argument, one named in the settings is not created when it is
// missing. The module is still constructed, with an inactive dataset that reports 0 records rather
// than failing.
TEST(Startup, SettingsValueNamingAMissingDirectoryIsNotCreatedAndTheConnectionFails)
{
    TestProfile profile;
    const QString missing = profile.path(QStringLiteral("missing/dir"));
    {
        AppSettings settings;
        settings.writeString(QStringLiteral("Database"), QStringLiteral("Directory"), missing);
    }
    ScriptedPrompter prompter;
    TDtmJushoroku dm(prompter, QString());
    EXPECT_EQ(prompter.texts(), QStringList({kConnectFailed}));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(dm.DBTableJushoroku().isActive());
    EXPECT_EQ(dm.DBTableJushoroku().recordCount(), 0);
}

TEST(Startup, ProfileFallsBackToHome)
{
    TestProfile profile;
    // USERPROFILE has to be absent for this test, since HOME is the fallback being checked.
    qunsetenv("USERPROFILE");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", profile.path(QStringLiteral("h")).toLocal8Bit());
    EXPECT_EQ(profileDirectory(), profile.path(QStringLiteral("h")));
    // The environment belongs to the whole process, so HOME is put back for the tests that run
    // after this one.
    qputenv("HOME", oldHome);
}

// Told at start, not at the first store after a whole record was typed; the
// book is still there to read.
TEST(Startup, AReadOnlyBookIsToldAndOpensForReading)
{
    TestProfile profile;
    {
        // The book needs rows in both tables before it becomes read-only, and the module must be
        // closed before the folder is handed to ReadOnlyDirectory.
        ScriptedPrompter prompter;
        TDtmJushoroku dm(prompter, QString());
        addPerson(dm, QStringLiteral("山田"));
        ASSERT_TRUE(dm.DBTableGazou().append());
        dm.DBTableGazou().setText(u"Oboegaki", QStringLiteral("旅行"));
        ASSERT_TRUE(dm.DBTableGazou().post());
    }
    ReadOnlyDirectory readOnly(profile.dataDir(), profile.path(QStringLiteral("cd-rom")));
    // Not every system or user account can produce such a folder, so the test is skipped there
    // instead of failing.
    if (!readOnly.ok())
        GTEST_SKIP() << "no way to make a read-only directory here";

    ScriptedPrompter prompter;
    TDtmJushoroku dm(prompter, readOnly.path());
    EXPECT_EQ(prompter.texts(),
              QStringList({readOnly.path() + QStringLiteral("は読み取り専用です。変更は保存できません。")}));
    EXPECT_TRUE(dm.readOnly());
    Dataset &addresses = dm.DBTableJushoroku();
    ASSERT_TRUE(addresses.isActive());
    EXPECT_EQ(addresses.recordCount(), 1);
    EXPECT_EQ(addresses.text(u"Simei"), QStringLiteral("山田"));
    EXPECT_EQ(dm.DBTableGazou().recordCount(), 1);
    // Nothing can begin a change, so nothing typed is lost at a store.
    prompter.clear();
    // The refusal comes at the first step of a change and without a message, because the user was
    // already told at start. The dataset stays in Browse state with its row count unchanged.
    EXPECT_FALSE(addresses.edit());
    EXPECT_FALSE(addresses.append());
    EXPECT_FALSE(addresses.remove());
    EXPECT_FALSE(dm.DBTableGazou().append());
    EXPECT_EQ(addresses.state(), Dataset::State::Browse);
    EXPECT_EQ(addresses.recordCount(), 1);
    EXPECT_TRUE(prompter.messages.empty());
}

// Nothing could create the postal-code table there: an empty one stands in,
// without the connection failure the attach of a missing file would give.
TEST(Startup, AReadOnlyBookWithoutAPostalTableOpensWithAnEmptyOne)
{
    TestProfile profile;
    {
        ScriptedPrompter prompter;
        TDtmJushoroku dm(prompter, QString());
        addPerson(dm, QStringLiteral("山田"));
    }
    // Removed after the first module has closed, so the read-only folder holds the book without
    // this one file.
    ASSERT_TRUE(QFile::remove(profile.dataDir() + QStringLiteral("/ZipAddrs.db")));
    ReadOnlyDirectory readOnly(profile.dataDir(), profile.path(QStringLiteral("cd-rom")));
    if (!readOnly.ok())
        GTEST_SKIP() << "no way to make a read-only directory here";

    ScriptedPrompter prompter;
    TDtmJushoroku dm(prompter, readOnly.path());
    EXPECT_EQ(prompter.texts(),
              QStringList({readOnly.path() + QStringLiteral("は読み取り専用です。変更は保存できません。")}));
    EXPECT_EQ(dm.DBTableJushoroku().recordCount(), 1);
    // The table is active but has no rows, so code that looks up postal codes can use it as usual.
    // No file appears in the folder for it.
    EXPECT_TRUE(dm.DBTableZipAddrs().isActive());
    EXPECT_TRUE(dm.postalTableIsEmpty());
    EXPECT_FALSE(QFileInfo::exists(readOnly.path() + QStringLiteral("/ZipAddrs.db")));
}

namespace {

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A newer program may have changed what the rows mean: nothing of the book
// is written, the rows are read as far as this version knows them.
TEST(Startup, ABookFileOfANewerVersionOpensTheBookForReading)
{
    // Each file is marked as newer on its own, since either one must be enough to make the whole
    // book read-only. The profile is created inside the loop, so the second pass does not inherit
    // the mark from the first.
    for (const char *newer : {kJushoFileName, kGazouFileName}) {
        TestProfile profile;
        {
            ScriptedPrompter prompter;
            TDtmJushoroku dm(prompter, QString());
            addPerson(dm, QStringLiteral("山田"));
            ASSERT_TRUE(dm.DBTableGazou().append());
            ASSERT_TRUE(dm.DBTableGazou().post());
        }
        const QString file = profile.dataDir() + u'/' + QString::fromLatin1(newer);
        // The temporary connection closes at the end of this statement, so the bytes read next
        // already include the version change and serve as the state that must not alter.
        SqliteDb(file, false).exec(QStringLiteral("PRAGMA user_version = 2"));
        const QByteArray jushoBefore = bytesOf(profile.dataDir() + QStringLiteral("/Jusho.db"));
        const QByteArray gazouBefore = bytesOf(profile.dataDir() + QStringLiteral("/Gazou.db"));
        {
            ScriptedPrompter prompter;
            TDtmJushoroku dm(prompter, QString());
            EXPECT_EQ(prompter.texts(),
                      QStringList{QStringLiteral(
                          "この住所録は新しい版のハルニレで作られています。読み取り専用で開きます。")})
                << newer;
            EXPECT_TRUE(dm.readOnly()) << newer;
            Dataset &addresses = dm.DBTableJushoroku();
            ASSERT_EQ(addresses.recordCount(), 1) << newer;
            EXPECT_EQ(addresses.text(u"Simei"), QStringLiteral("山田")) << newer;
            EXPECT_EQ(dm.DBTableGazou().recordCount(), 1) << newer;
            EXPECT_FALSE(addresses.edit()) << newer;
            EXPECT_FALSE(addresses.remove()) << newer;
            EXPECT_FALSE(dm.DBTableGazou().append()) << newer;
        }
        // Compared only after the module is destroyed, so that a write made while closing would
        // show up as well.
        EXPECT_EQ(bytesOf(profile.dataDir() + QStringLiteral("/Jusho.db")), jushoBefore) << newer;
        EXPECT_EQ(bytesOf(profile.dataDir() + QStringLiteral("/Gazou.db")), gazouBefore) << newer;
    }
}

// The postal-code table is only read here: a newer one is no reason to keep
// the user from changing the addresses.
TEST(Startup, ANewerPostalTableLeavesTheBookWritable)
{
    TestProfile profile;
    {
        ScriptedPrompter prompter;
        TDtmJushoroku dm(prompter, QString());
    }
    // Only the postal-code file is raised to version 2; the address and picture files keep version
    // 1.
    SqliteDb(profile.dataDir() + QStringLiteral("/ZipAddrs.db"), false).exec(QStringLiteral("PRAGMA user_version = 2"));
    ScriptedPrompter prompter;
    TDtmJushoroku dm(prompter, QString());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(dm.readOnly());
    EXPECT_TRUE(dm.DBTableZipAddrs().isActive());
    // Read-only applies to this one dataset, while dm.readOnly() stays false and the address table
    // still accepts a new row.
    EXPECT_TRUE(dm.DBTableZipAddrs().isReadOnly());
    addPerson(dm, QStringLiteral("山田"));
    EXPECT_EQ(dm.DBTableJushoroku().recordCount(), 1);
}

TEST(Startup, ASecondCopyOfTheProgramCannotOpenTheSameBook)
{
    TestProfile profile;
    ScriptedPrompter first;
    // This instance stays alive until the end of the test, and its hold on the files is what makes
    // the second one fail.
    TDtmJushoroku running(first, QString());
    addPerson(running, QStringLiteral("山田"));

    ScriptedPrompter second;
    TDtmJushoroku other(second, QString());
    // The likely cause comes with the message.
    EXPECT_EQ(second.texts(), QStringList({kConnectFailed + QStringLiteral("\n") + kOpenElsewhere}));
    EXPECT_FALSE(other.DBTableJushoroku().isActive());

    // The first goes on working.
    addPerson(running, QStringLiteral("佐藤"));
    EXPECT_EQ(running.DBTableJushoroku().recordCount(), 2);
}

namespace {

// Whether another process could begin writing the file now.
bool anotherProcessCanWrite(const QString &file)
{
    // The probe is a separate process because file locks can belong to a process as a whole, in
    // which case a check made from within this one would not run into them.
    QProcess probe;
    probe.start(QStringLiteral(STORE_LOCK_PROBE), {file});
    EXPECT_TRUE(probe.waitForFinished(10000));
    // Exit code 1 means the file could be written, and 2 counts as a failure of the probe itself.
    // Any other code is taken as locked, so the 2 has to be caught here.
    EXPECT_NE(probe.exitCode(), 2) << file.toStdString();
    return probe.exitCode() == 1;
}

} // namespace

TEST(Startup, TheBookStaysLockedAgainstOtherProgramsWhileItIsOpen)
{
    TestProfile profile;
    ScriptedPrompter prompter;
    {
        // A first run creates the files and one row, so the runs below open an existing book,
        // which is the case that has an order to prefetch.
        TDtmJushoroku first(prompter, QString());
        addPerson(first, QStringLiteral("山田"));
    }
    // Runs once without and once with the prefetch, because a second reader of the same file must
    // not cost the module its lock.
    for (const bool prefetched : {false, true}) {
        // As the program starts: the order read on the side while the window is built.
        const std::unique_ptr<RowIndexPrefetch> prefetch =
            prefetched ? TDtmJushoroku::prefetchAddressOrder(QString()) : nullptr;
        // The module gets a plain pointer and does not own the prefetch. Being declared earlier,
        // the prefetch is destroyed after the module, so the pointer stays valid throughout.
        TDtmJushoroku running(prompter, QString(), nullptr, prefetch.get());
        const QString folder = running.paths().databaseDir;
        EXPECT_FALSE(anotherProcessCanWrite(folder + QStringLiteral("/Jusho.db"))) << "prefetched: " << prefetched;
        EXPECT_FALSE(anotherProcessCanWrite(folder + QStringLiteral("/Gazou.db"))) << "prefetched: " << prefetched;
        EXPECT_FALSE(anotherProcessCanWrite(folder + QStringLiteral("/Nenga.db"))) << "prefetched: " << prefetched;
        addPerson(running, QStringLiteral("佐藤"));
        // Asked again after a store, because SQLite in its normal locking mode gives up its file
        // locks when a transaction ends.
        EXPECT_FALSE(anotherProcessCanWrite(folder + QStringLiteral("/Jusho.db"))) << "prefetched: " << prefetched;
    }
    EXPECT_TRUE(prompter.texts().isEmpty());
}
