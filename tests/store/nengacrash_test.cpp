#include "store/dtmjushoroku.h"
#include "store/sqlitedb.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace store;

namespace {

constexpr int kYears = 5;

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name)) << name.toStdString();
}

struct Stored {
    bool addressThere = false;
    qint64 rows = 0;      // of the address deleted
    qint64 photos = 0;    // of the address deleted
    qint64 orphans = 0;   // rows of any address not in the book
    qint64 otherRows = 0; // rows of the addresses kept
};

// What the files hold, read as any SQLite tool would (a hot journal is rolled back).
Stored storedIn(const QString &folder, qint64 counter)
{
    SqliteDb db(QStringLiteral(":memory:"));
    for (const char *name : {"Jusho", "Gazou", "Nenga"})
        db.attach(folder + u'/' + QLatin1StringView(name) + QStringLiteral(".db"), QLatin1StringView(name).toString());
    auto scalar = [&](const char *sql) {
        SqliteStatement query = db.prepare(QString::fromUtf8(sql));
        query.bindInt(1, counter);
        return query.step() ? query.columnInt(0) : -1;
    };
    Stored s;
    s.addressThere = scalar("SELECT count(*) FROM Jusho.Jusho WHERE Counter = ?") == 1;
    s.rows = scalar("SELECT count(*) FROM Nenga.Nenga WHERE MasterCounter = ?");
    s.photos = scalar("SELECT count(*) FROM Gazou.Gazou WHERE MasterCounter = ?");
    s.orphans = scalar("SELECT count(*) FROM Nenga.Nenga WHERE MasterCounter NOT IN "
                       "(SELECT Counter FROM Jusho.Jusho) AND ? IS NOT NULL");
    s.otherRows = scalar("SELECT count(*) FROM Nenga.Nenga WHERE MasterCounter <> ?");
    return s;
}

} // namespace

// kill -9 at every moment of deleting an address: the next start finds the
// address with all its rows, or neither, and no row without its address.
TEST(NengaCrash, AKilledDeleteLeavesTheBookAndTheRecordConsistent)
{
    TestProfile profile;
    const QString pristine = profile.path(QStringLiteral("pristine"));
    qint64 doomed = 0;
    {
        ScriptedPrompter prompter;
        TDtmJushoroku dm(prompter, pristine);
        Dataset &addresses = dm.DBTableJushoroku();
        for (const char *name : {"山田", "佐藤", "鈴木"}) {
            ASSERT_TRUE(addresses.append());
            addresses.setText(u"Simei", QString::fromUtf8(name));
            ASSERT_TRUE(addresses.post());
            const qint64 counter = addresses.integer(u"Counter");
            for (int year = 2027 - kYears + 1; year <= 2027; ++year)
                dm.nengaRecord().setMarks(counter, year, {true, year % 2 == 0, false, QStringLiteral("メモ")});
        }
        doomed = addresses.integer(u"Counter");
        ASSERT_TRUE(dm.DBTableGazou().append());
        dm.DBTableGazou().setText(u"Oboegaki", QStringLiteral("旅行"));
        ASSERT_TRUE(dm.DBTableGazou().post());
        ASSERT_TRUE(prompter.messages.empty());
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.path(QStringLiteral("config")));
    int crashes = 0;
    int orphansSeen = 0;
    bool finished = false;
    for (int n = 1; n <= 400 && !finished; ++n) {
        const QString book = profile.path(QStringLiteral("book%1").arg(n));
        copyFolder(pristine, book);
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(STORE_CRASH_PROBE), {book, QString::number(doomed), QString::number(n)});
        ASSERT_TRUE(probe.waitForFinished(30000)) << n;
        if (probe.exitStatus() == QProcess::NormalExit) {
            ASSERT_EQ(probe.exitCode(), 0) << n << probe.readAllStandardError().toStdString();
            finished = true;
        } else {
            ++crashes;
        }
        // Looked at in a copy: opening the files rolls back a hot journal and
        // removes it, which the next start of the program must find itself.
        const QString look = profile.path(QStringLiteral("look%1").arg(n));
        copyFolder(book, look);
        const Stored afterCrash = storedIn(look, doomed);
        QDir(look).removeRecursively();
        if (afterCrash.orphans > 0)
            ++orphansSeen;
        // The address never outlives its rows.
        if (afterCrash.addressThere) {
            EXPECT_EQ(afterCrash.rows, kYears) << n;
            EXPECT_EQ(afterCrash.photos, 1) << n;
        }

        ScriptedPrompter prompter;
        {
            TDtmJushoroku dm(prompter, book);
            EXPECT_TRUE(prompter.messages.empty()) << n << prompter.texts().join(u'|').toStdString();
            EXPECT_EQ(dm.DBTableJushoroku().recordCount(), afterCrash.addressThere ? 3 : 2) << n;
        }
        const Stored next = storedIn(book, doomed);
        EXPECT_EQ(next.addressThere, afterCrash.addressThere) << n;
        EXPECT_EQ(next.rows, next.addressThere ? kYears : 0) << n;
        EXPECT_EQ(next.orphans, 0) << n;
        EXPECT_EQ(next.otherRows, 2 * kYears) << n;
        if (finished) {
            EXPECT_FALSE(next.addressThere);
        }
        QDir(book).removeRecursively();
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(crashes, 5);
    // The moment between the address file's commit and the record's was hit.
    EXPECT_GT(orphansSeen, 0);
    std::printf("[          ] %d crash points, %d left rows without their address\n", crashes, orphansSeen);
}
