#include "addresslayouts.h"
#include "appsettings.h"
#include "dtmjushoroku.h"
#include "scriptedprompter.h"
#include "sqlitedb.h"
#include "testenvironment.h"
#include "ziptablelayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace store;

namespace {

const QString kConnectFailed = QStringLiteral("データベースへ接続できませんでした。");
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

qint64 scalar(const QString &file, const QString &sql)
{
    SqliteDb db(file, false);
    SqliteStatement query = db.prepare(sql);
    return query.step() ? query.columnInt(0) : -1;
}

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
        TDtmJushoroku dm(prompter, QString());
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(dm.DataDir(), profile.dataDir());
        EXPECT_EQ(dm.DocDir(), profile.profile() + QStringLiteral("/Documents/Ostrel/Harunire"));
        EXPECT_TRUE(dm.DBTableJushoroku().isActive());
        EXPECT_TRUE(dm.DBTableGazou().isActive());
        EXPECT_TRUE(dm.DBTableZipAddrs().isActive());
        EXPECT_EQ(dm.DBTableJushoroku().recordCount(), 0);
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
                              Expected{zipAddrsLayout(), kZipAddrsFileName, "ZipCodeNdx"}}) {
        const QString file = profile.dataDir() + u'/' + QString::fromLatin1(e.file);
        ASSERT_TRUE(QFileInfo::exists(file)) << e.file;
        EXPECT_EQ(storedColumns(file, e.layout.name), layoutColumns(e.layout)) << e.file;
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
        SqliteDb db(file, false);
        db.exec(QStringLiteral("CREATE TABLE Extra (x)"));
    }
    {
        TDtmJushoroku dm(prompter, QString());
        EXPECT_TRUE(prompter.messages.empty());
        ASSERT_EQ(dm.DBTableJushoroku().recordCount(), 1);
        EXPECT_EQ(dm.DBTableJushoroku().text(u"Simei"), QStringLiteral("山田太郎"));
    }
    EXPECT_EQ(scalar(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='Extra'")), 1);
}

TEST(Startup, ArgumentIsCreatedAndUsedWhileTheDefaultIsStillMade)
{
    TestProfile profile;
    ScriptedPrompter prompter;
    const QString argument = profile.path(QStringLiteral("elsewhere/book"));
    TDtmJushoroku dm(prompter, argument);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(dm.DataDir(), argument);
    EXPECT_EQ(dm.paths().databaseDir, argument);
    EXPECT_TRUE(QFileInfo::exists(argument + QStringLiteral("/Jusho.db")));
    EXPECT_TRUE(QFileInfo(profile.dataDir()).isDir());
    EXPECT_FALSE(QFileInfo::exists(profile.dataDir() + QStringLiteral("/Jusho.db")));
    EXPECT_FALSE(dm.quitRequested());
}

TEST(Startup, ArgumentThatCannotBeCreatedAsksToEnd)
{
    TestProfile profile;
    QFile blocker(profile.path(QStringLiteral("afile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedPrompter prompter;
    const QString argument = profile.path(QStringLiteral("afile/sub"));
    TDtmJushoroku dm(prompter, argument);
    EXPECT_TRUE(dm.quitRequested());
    EXPECT_EQ(dm.DataDir(), argument);
    // The rest of start-up still runs: the connection fails in the missing folder.
    EXPECT_EQ(prompter.texts(), QStringList({kArgumentFailed, kConnectFailed}));
}

TEST(Startup, DefaultThatCannotBeCreatedIsToldAndStartUpGoesOn)
{
    TestProfile profile;
    QFile blocker(profile.profile());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(profile.profile()).path()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // the profile "directory" is a file
    blocker.close();
    ScriptedPrompter prompter;
    const QString argument = profile.path(QStringLiteral("book"));
    TDtmJushoroku dm(prompter, argument);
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
        AppSettings settings;
        settings.writeString(QStringLiteral("Database"), QStringLiteral("Directory"), other);
    }
    ScriptedPrompter prompter;
    const QString argument = profile.path(QStringLiteral("argument"));
    TDtmJushoroku dm(prompter, argument);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(dm.DataDir(), argument);
    EXPECT_EQ(dm.paths().databaseDir, other);
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/Jusho.db")));
    EXPECT_FALSE(QFileInfo::exists(argument + QStringLiteral("/Jusho.db")));
}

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
    qunsetenv("USERPROFILE");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", profile.path(QStringLiteral("h")).toLocal8Bit());
    EXPECT_EQ(profileDirectory(), profile.path(QStringLiteral("h")));
    qputenv("HOME", oldHome);
}

TEST(Startup, ASecondCopyOfTheProgramCannotOpenTheSameBook)
{
    TestProfile profile;
    ScriptedPrompter first;
    TDtmJushoroku running(first, QString());
    addPerson(running, QStringLiteral("山田"));

    ScriptedPrompter second;
    TDtmJushoroku other(second, QString());
    EXPECT_EQ(second.texts(), QStringList({kConnectFailed}));
    EXPECT_FALSE(other.DBTableJushoroku().isActive());

    // The first goes on working.
    addPerson(running, QStringLiteral("佐藤"));
    EXPECT_EQ(running.DBTableJushoroku().recordCount(), 2);
}
