/*
 * Checks the command-line import at its two stages: the arguments are turned into options or an
 * error text, and the options are then run against a book folder on disk with the output caught in
 * strings. The second test uses one folder throughout, so its order matters: a good file fills the
 * book, a bad one must add nothing, and the folder is locked last.
 */
#include "importfixtures.h"
#include "importing/batchimport.h"
#include "printing/batchprint.h"
#include "store/dtmjushoroku.h"
#include "tests/support/readonlydirectory.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace importing;

TEST(BatchImport, ParsesItsOptions)
{
    const auto parsed = parseImportArguments(
        {QStringLiteral("--import"), QStringLiteral("a.csv"), QStringLiteral("--mapping"), QStringLiteral("google"),
         QStringLiteral("--duplicates"), QStringLiteral("update"), QStringLiteral("/book")});
    ASSERT_TRUE(std::holds_alternative<BatchImportOptions>(parsed));
    const auto &options = std::get<BatchImportOptions>(parsed);
    EXPECT_EQ(options.file, QStringLiteral("a.csv"));
    EXPECT_EQ(options.preset, std::optional<CsvPreset>(CsvPreset::Google));
    EXPECT_EQ(options.duplicates, DuplicatePolicy::UpdateExisting);
    // The folder has no option name of its own: the argument that belongs to no option is taken as
    // the data directory.
    EXPECT_EQ(options.dataDirectory, QStringLiteral("/book"));

    // In the last entry --import takes "a", "b" becomes the data folder and "c" is the one too
    // many.
    const std::pair<QStringList, const char *> refused[] = {
        {{QStringLiteral("--import")}, "--import の後に値がありません。"},
        {{QStringLiteral("--import"), QStringLiteral("a"), QStringLiteral("--mapping"), QStringLiteral("x")},
         "--mapping には harunire・japanese・google・outlook・thunderbird のどれかを指定します: x"},
        {{QStringLiteral("--import"), QStringLiteral("a"), QStringLiteral("--all")}, "--import と一緒に使えないオプションです: --all"},
        {{QStringLiteral("--import"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         "データフォルダーは一つだけ指定できます。"},
    };
    for (const auto &[arguments, message] : refused) {
        const auto result = parseImportArguments(arguments);
        ASSERT_TRUE(std::holds_alternative<QString>(result)) << arguments.join(u' ').toStdString();
        EXPECT_EQ(std::get<QString>(result), QString::fromUtf8(message));
    }
    EXPECT_TRUE(isImportInvocation({QStringLiteral("--import"), QStringLiteral("x")}));
    EXPECT_TRUE(printing::batchUsage().contains(QStringLiteral("--import <ファイル>")));
}

TEST(BatchImport, WritesTheSummaryAndFailsWithoutWritingOnBadInput)
{
    TestProfile profile;
    const QString book = profile.path(QStringLiteral("book"));
    QDir().mkpath(book);
    // Under the header are one full row and one with both cells empty, hence one address read and
    // one left out for want of a name.
    const QString good = importfixtures::writeFile(profile.path(QStringLiteral("good.csv")),
                                                   QStringLiteral("氏名,〒\n山田太郎,1000001\n,\n").toUtf8());
    const QString bad = importfixtures::writeFile(profile.path(QStringLiteral("bad.csv")),
                                                  QStringLiteral("氏名,〒\n鈴木,1\n佐藤\n").toUtf8());
    const auto run = [&](const QString &file, QString *outText, QString *errText) {
        QTextStream out(outText), err(errText);
        BatchImportOptions options;
        options.file = file;
        options.dataDirectory = book;
        return runBatchImport(options, 1024, out, err);
    };
    QString out, err;
    EXPECT_EQ(run(good, &out, &err), 0);
    EXPECT_EQ(out, QStringLiteral("1 件を読み込みました（0 件は重複のため省略、1 件は氏名がないため省略）。\n"));
    // QTextStream appends to its string, so without this the first summary would still be there
    // when the output is expected to be empty.
    out.clear();
    EXPECT_EQ(run(bad, &out, &err), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.contains(QStringLiteral("3 行目（ファイルの 3 行目から）の値の数（1）が見出しの列の数（2）と違います。")));

    // What is in the book: the first file's one address.
    ScriptedPrompter prompter;
    {
        // This object lives only in the inner block, so it is gone before the folder is locked
        // below.
        store::TDtmJushoroku opened(prompter, book);
        EXPECT_EQ(opened.DBTableJushoroku().recordCount(), 1);
    }

    // A book nobody may write refuses with its message.
    ReadOnlyDirectory locked(book, profile.path(QStringLiteral("locked")));
    if (!locked.ok())
        GTEST_SKIP() << "no read-only folder could be made";
    QString lockedErr;
    QTextStream lockedOut(&out), lockedErrStream(&lockedErr);
    BatchImportOptions options;
    // The file is the one that was imported above, so only the folder can be the cause of the
    // failure.
    options.file = good;
    options.dataDirectory = profile.path(QStringLiteral("locked"));
    EXPECT_EQ(runBatchImport(options, 1024, lockedOut, lockedErrStream), 1);
    EXPECT_TRUE(lockedErr.contains(QStringLiteral("は読み取り専用です。変更は保存できません。")));
}
