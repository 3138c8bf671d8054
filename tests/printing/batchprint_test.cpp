/*
 * Tests printing from the command line by starting the built program as a separate process and
 * looking at its exit code, its messages and the PDF it leaves behind. The fixture first writes
 * three people into an address book in a private profile; run() then points the program at that
 * profile and takes the display away. Tests that change the book open it in a block of their own,
 * so that it is closed again before the program starts. Exit code 0 stands for success, 1 for a
 * run that failed and 2 for arguments that were refused. One test at the end of the argument
 * handling calls the parser directly.
 */
#include "printing/batchprint.h"
#include "store/dtmjushoroku.h"
#include "qtprinters.h"
#include "tests/support/scriptedprompter.h"
#include "store/sqlitedb.h"
#include "printing/templateinstall.h"
#include "tests/support/readonlydirectory.h"
#include "tests/support/testenvironment.h"
#include "store/nengarecord.h"
#include "store/nengaseason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

// The command line's printing, run as the real program on a private profile,
// without a display.
class BatchPrintTest : public ::testing::Test {
protected:
    // What one run of the program left behind. The exit code stays at -1 unless the process ended
    // by itself, which matches none of the codes the tests expect.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow. The data module is a local, so the book is closed before a test starts the program on
    // it.
    BatchPrintTest()
    {
        // Three people, one hidden from the list.
        ScriptedPrompter prompter;
        store::TDtmJushoroku dm(prompter, QString());
        // Copied out because the data module is gone once the constructor ends; tests place their
        // own templates in this folder.
        docDir = dm.DocDir();
        store::Dataset &t = dm.DBTableJushoroku();
        // The readings put the second person first, the hidden third one next and the first one
        // last. This differs from the order of insertion, so a test can tell sorting by reading
        // from sorting by entry.
        const struct {
            const char *name;
            const char *reading;
            bool shown;
            bool marked;
            const char *destination;
        } people[] = {{"渡辺一郎", "ワタナベ", true, true, "自宅"},
                      {"阿部花子", "アオキ", true, false, "勤務先"},
                      {"隠岐次郎", "オキ", false, true, "自宅"}};
        for (const auto &p : people) {
            EXPECT_TRUE(t.append());
            t.setText(u"Simei", QString::fromUtf8(p.name));
            t.setText(u"Hurigana", QString::fromUtf8(p.reading));
            // All three get a postal code for the home address but no workplace address; the test
            // of cards without an address builds on both facts.
            t.setText(u"YubinBango", QStringLiteral("100-0001"));
            t.setBoolean(u"IsDispData", p.shown);
            // The mark read by --marked: set for the first person and the hidden one, so marking
            // and showing can be tested apart.
            t.setBoolean(u"IsInsatu", p.marked);
            t.setText(u"Sohusaki", QString::fromUtf8(p.destination));
            EXPECT_TRUE(t.post());
        }
        // The hidden record is no longer current once stored: ask the table.
        store::SqliteStatement query =
            dm.database().prepare(QStringLiteral("SELECT \"Counter\" FROM \"Jusho\".\"Jusho\" WHERE \"IsDispData\" = 0"));
        // Exactly one record is hidden, so a single step finds its Counter.
        EXPECT_TRUE(query.step());
        hiddenCounter = query.columnValue(0).toLongLong();
    }

    // Starts the program and waits for its end. An empty working directory means that of the test
    // itself.
    Run run(const QStringList &arguments, const QString &workingDirectory = QString())
    {
        QProcess process;
        process.setWorkingDirectory(workingDirectory);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both the document folder and the settings file are looked up through the environment;
        // these two lines keep the run away from the real user's data.
        env.insert(QStringLiteral("USERPROFILE"), profile.profile());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.path(QStringLiteral("config")));
        // Without a display and without a preset platform, the program has to manage on its own,
        // as it would in a scheduled job.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(HARUNIRE_PROGRAM), arguments);
        // A run that hangs fails here after a minute instead of blocking the whole test program.
        EXPECT_TRUE(process.waitForFinished(60000));
        // A crash is turned into -1, because the exit code of a process that did not end normally
        // means nothing.
        return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                   QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // Takes the page count from the first /Count entry of the PDF: for "/Count 2" it skips seven
    // characters and reads the number up to the line end. Gives -1 when the file cannot be read or
    // has no such entry. This needs the page tree to be uncompressed in the file.
    static int pdfPages(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray pdf = file.readAll();
        const qsizetype at = pdf.indexOf("/Count ");
        return at < 0 ? -1 : pdf.mid(at + 7, 6).split('\n').first().trimmed().toInt();
    }

    // The text of one page, where poppler's pdftotext is there to read it.
    static std::optional<QString> pageText(const QString &path, int page)
    {
        // Without the tool there is no text to compare. Callers put their text checks inside an
        // if, so the page counts are still tested. Spaces and line breaks are taken out of the
        // result, since the layout may split a name or an address.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty())
            return std::nullopt;
        QProcess process;
        // The same page is given as first and last, and the final dash sends the text to standard
        // output.
        process.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                             path, QStringLiteral("-")});
        process.waitForFinished();
        // Qt's PDF text layer names some kanji by their radical's code point
        // (一 as U+2F00); the compatibility form reads them back.
        return QString::fromUtf8(process.readAllStandardOutput())
            .normalized(QString::NormalizationForm_KC)
            .remove(u' ')
            .remove(u'\n');
    }

    // Builds a path inside the private profile; nothing is created there.
    QString out(const QString &name) const { return profile.path(name); }

    // Google Test makes a new fixture object for each test, so every test begins with a new
    // profile and the same three people.
    TestProfile profile;
    QString docDir;
    // The key of the hidden record, needed to name it with --record and to check that it was not
    // marked.
    qint64 hiddenCounter = 0;
};

TEST_F(BatchPrintTest, PrintsTheFirstShownRecordOrOneByItsCounterOrAllShown)
{
    // With neither --record nor --all a single card is printed: the first shown record in reading
    // order, which is the second one entered.
    const Run first = run({QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"), QStringLiteral("--pdf"),
                           out(QStringLiteral("first.pdf"))});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(pdfPages(out(QStringLiteral("first.pdf"))), 1);
    // The templates were put into the document folder on the way.
    EXPECT_TRUE(QFile::exists(docDir + QStringLiteral("/label_kinmusaki.fr3")));
    if (const auto text = pageText(out(QStringLiteral("first.pdf")), 1)) {
        EXPECT_TRUE(text->contains(QStringLiteral("阿部花子"))) << text->toStdString();
    }

    // Naming a record by its Counter overrides the list, so the hidden person can be printed this
    // way.
    const Run hidden = run({QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku_all.fr3"), QStringLiteral("--record"),
                            QString::number(hiddenCounter), QStringLiteral("--pdf"), out(QStringLiteral("hidden.pdf"))});
    ASSERT_EQ(hidden.exitCode, 0) << hidden.err.toStdString();
    EXPECT_EQ(pdfPages(out(QStringLiteral("hidden.pdf"))), 1);
    if (const auto text = pageText(out(QStringLiteral("hidden.pdf")), 1)) {
        EXPECT_TRUE(text->contains(QStringLiteral("隠岐次郎"))) << text->toStdString();
    }

    const Run all = run({QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"), QStringLiteral("--all"),
                         QStringLiteral("--pdf"), out(QStringLiteral("all.pdf"))});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // Two pages for three people: --all leaves the hidden one out. The second page must hold the
    // last name by reading.
    EXPECT_EQ(pdfPages(out(QStringLiteral("all.pdf"))), 2);
    if (const auto text = pageText(out(QStringLiteral("all.pdf")), 2)) {
        EXPECT_TRUE(text->contains(QStringLiteral("渡辺一郎"))) << text->toStdString();
    }

    // A label sheet started at its twelfth label takes two sheets for two people.
    const Run labels = run({QStringLiteral("--print"), QStringLiteral("label_jitaku.fr3"), QStringLiteral("--all"),
                            QStringLiteral("--start"), QStringLiteral("12"), QStringLiteral("--pdf"),
                            out(QStringLiteral("labels.pdf"))});
    ASSERT_EQ(labels.exitCode, 0) << labels.err.toStdString();
    // The sheet holds twelve labels, so the first person takes the last place and the second
    // person opens a new sheet.
    EXPECT_EQ(pdfPages(out(QStringLiteral("labels.pdf"))), 2);
}

TEST_F(BatchPrintTest, FailuresExitWithAMessageAndWriteNothing)
{
    // The right root element with a page width that is no number: recognised as a template, then
    // reported as damaged.
    QFile damaged(docDir + QStringLiteral("/damaged.fr3"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<harunire-report version=\"1\"><page paper-width=\"x\"/></harunire-report>");
    damaged.close();
    // Well-formed XML with another root element. It lies outside the document folder and is
    // therefore named by its full path.
    QFile foreign(profile.path(QStringLiteral("foreign.fr3")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("<?xml version=\"1.0\"?><Report/>");
    foreign.close();

    struct Case {
        QStringList arguments;
        int exitCode;
        const char *message;
    };
    // Shared by most of the cases, none of which may create it, so one check after the loop is
    // enough.
    const QString pdf = out(QStringLiteral("never.pdf"));
    // The rows ending in 1 fail while doing the work; those ending in 2 have arguments that cannot
    // be used. The template a.fr3 does not exist, yet its rows expect 2: the arguments are judged
    // before the template is looked for.
    const Case cases[] = {
        {{QStringLiteral("--print"), QStringLiteral("damaged.fr3"), QStringLiteral("--pdf"), pdf}, 1, "が壊れています"},
        {{QStringLiteral("--print"), foreign.fileName(), QStringLiteral("--pdf"), pdf}, 1, "ハルニレのレポートテンプレートではありません"},
        {{QStringLiteral("--print"), QStringLiteral("none.fr3"), QStringLiteral("--pdf"), pdf}, 1, "見つかりません"},
        {{QStringLiteral("--print"), QStringLiteral("hagaki_tate_jitaku.fr3"), QStringLiteral("--record"),
          QStringLiteral("9999"), QStringLiteral("--pdf"), pdf},
         1,
         "Counter 9999 の住所はありません。"},
        {{QStringLiteral("--print"), QStringLiteral("hagaki_tate_jitaku.fr3"), QStringLiteral("--pdf"),
          out(QStringLiteral("no/such/folder/x.pdf"))},
         1,
         "に書き込めません"},
        {{QStringLiteral("--print"), QStringLiteral("hagaki_tate_jitaku.fr3"), QStringLiteral("--printer"),
          QStringLiteral("harunire-no-such-queue")},
         1,
         "プリンター「harunire-no-such-queue」がありません。"},
        {{QStringLiteral("--print"), QStringLiteral("hagaki_tate_jitaku.fr3")}, 2, "--pdf か --printer"},
        {{QStringLiteral("--print"), QStringLiteral("a.fr3"), QStringLiteral("--pdf"), pdf, QStringLiteral("--all"),
          QStringLiteral("--record"), QStringLiteral("1")},
         2,
         "一緒に使えません"},
        {{QStringLiteral("--print"), QStringLiteral("a.fr3"), QStringLiteral("--pdf"), pdf, QStringLiteral("--colour")}, 2,
         "知らないオプションです: --colour"},
        {{QStringLiteral("--record"), QStringLiteral("x"), QStringLiteral("--print")}, 2, "Counter（整数）"},
    };
    // EXPECT lets the remaining cases run after a failure, and the joined arguments in the output
    // tell which one it was.
    for (const Case &c : cases) {
        const Run result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message)))
            << c.arguments.join(u' ').toStdString() << ": " << result.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(BatchPrintTest, TheSelectionOptionsChooseAsTheSelectionBarDoes)
{
    struct Case {
        QStringList options;
        int pages;
        const char *firstName;
    };
    // Page counts follow from the table in the fixture. For example, --marked alone leaves one
    // person, and adding --include-hidden makes it two, with the hidden one first because that
    // reading sorts earlier.
    const Case cases[] = {
        {{}, 2, "阿部花子"},
        {{QStringLiteral("--include-hidden")}, 3, "阿部花子"},
        {{QStringLiteral("--marked")}, 1, "渡辺一郎"},
        {{QStringLiteral("--marked"), QStringLiteral("--include-hidden")}, 2, "隠岐次郎"},
        {{QStringLiteral("--destination"), QStringLiteral("work")}, 1, "阿部花子"},
        {{QStringLiteral("--destination"), QStringLiteral("home")}, 1, "渡辺一郎"},
        {{QStringLiteral("--destination"), QStringLiteral("home"), QStringLiteral("--include-hidden")}, 2, "隠岐次郎"},
    };
    for (const Case &c : cases) {
        const QString pdf = out(QStringLiteral("chosen.pdf"));
        // Removed so that the count below cannot come from the previous case.
        QFile::remove(pdf);
        const Run all = run(QStringList{QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"),
                                        QStringLiteral("--all"), QStringLiteral("--pdf"), pdf} + c.options);
        ASSERT_EQ(all.exitCode, 0) << c.options.join(u' ').toStdString() << ": " << all.err.toStdString();
        EXPECT_EQ(pdfPages(pdf), c.pages) << c.options.join(u' ').toStdString();
        // Without --all, the first chosen record in reading order.
        const Run first = run(QStringList{QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"),
                                          QStringLiteral("--pdf"), pdf} + c.options);
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        // Written over the file of the run before, so one page also shows that a PDF of two or
        // three pages was replaced.
        EXPECT_EQ(pdfPages(pdf), 1);
        if (const auto text = pageText(pdf, 1)) {
            EXPECT_TRUE(text->contains(QString::fromUtf8(c.firstName))) << c.options.join(u' ').toStdString() << ": "
                                                                        << text->toStdString();
        }
    }

    // Both marked people have their mail sent home, so marked and work together select nobody. The
    // options are valid, which makes this a failed run with code 1 and not a refusal.
    const Run none = run({QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"), QStringLiteral("--all"),
                          QStringLiteral("--marked"), QStringLiteral("--destination"), QStringLiteral("work"),
                          QStringLiteral("--pdf"), out(QStringLiteral("none.pdf"))});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("印刷する住所がありません。")));

    const Run elsewhere = run({QStringLiteral("--print"), QStringLiteral("a.fr3"), QStringLiteral("--pdf"),
                               out(QStringLiteral("x.pdf")), QStringLiteral("--destination"), QStringLiteral("office")});
    EXPECT_EQ(elsewhere.exitCode, 2);
    EXPECT_TRUE(elsewhere.err.contains(QStringLiteral("home か work"))) << elsewhere.err.toStdString();
    // --record already names the one card to print, so a selection option beside it is refused as
    // a contradiction.
    const Run withRecord = run({QStringLiteral("--print"), QStringLiteral("a.fr3"), QStringLiteral("--pdf"),
                                out(QStringLiteral("x.pdf")), QStringLiteral("--record"), QStringLiteral("1"),
                                QStringLiteral("--marked")});
    EXPECT_EQ(withRecord.exitCode, 2);

    const Run help = run({QStringLiteral("--help")});
    // The help text has to name the options together with their permitted values.
    for (const char *option : {"--marked", "--destination home|work", "--include-hidden"})
        EXPECT_TRUE(help.out.contains(QLatin1StringView(option))) << option;
}

// As the window's 喪中を除く: an address in mourning this season gets no card
// unless asked for; last season's mourning does not count.
TEST_F(BatchPrintTest, AnAddressInMourningThisSeasonIsLeftOutUnlessIncluded)
{
    // Taken from today's date, because the program decides about mourning by the current season; a
    // fixed year would soon stop matching.
    const int season = store::seasonOf(QDate::currentDate());
    {
        // The block closes the book before the program is started on it.
        ScriptedPrompter prompter;
        store::TDtmJushoroku dm(prompter, QString());
        store::Dataset &t = dm.DBTableJushoroku();
        // Goes through the table in its own order, which is by reading and without the hidden
        // person; the name check below pins down which record gets which mark.
        ASSERT_TRUE(t.first());
        const QString first = t.text(u"Simei");
        ASSERT_EQ(first, QStringLiteral("阿部花子"));
        // This season's mark goes to the first record and last season's to the second, so one run
        // shows both the exclusion and its limit.
        dm.nengaRecord().setMark(t.integer(u"Counter"), season, store::NengaMark::Mourning, true);
        ASSERT_TRUE(t.next());
        dm.nengaRecord().setMark(t.integer(u"Counter"), season - 1, store::NengaMark::Mourning, true);
    }
    const QString pdf = out(QStringLiteral("mourning.pdf"));
    const auto cards = [&](const QStringList &more) {
        // Without this, a run that wrote nothing would be judged by the PDF of the one before.
        QFile::remove(pdf);
        return run(QStringList{QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"), QStringLiteral("--all"),
                               QStringLiteral("--pdf"), pdf} + more);
    };
    const Run without = cards({});
    ASSERT_EQ(without.exitCode, 0) << without.err.toStdString();
    // One card is left, that of the person whose mark belongs to last season.
    EXPECT_EQ(pdfPages(pdf), 1);
    if (const auto text = pageText(pdf, 1)) {
        EXPECT_TRUE(text->contains(QStringLiteral("渡辺一郎"))) << text->toStdString();
    }

    const Run with = cards({QStringLiteral("--include-mourning")});
    ASSERT_EQ(with.exitCode, 0) << with.err.toStdString();
    EXPECT_EQ(pdfPages(pdf), 2);

    // Like the other selection options, --include-mourning does not go together with a single
    // named record.
    const Run withRecord = run({QStringLiteral("--print"), QStringLiteral("a.fr3"), QStringLiteral("--pdf"), pdf,
                                QStringLiteral("--record"), QStringLiteral("1"), QStringLiteral("--include-mourning")});
    EXPECT_EQ(withRecord.exitCode, 2);
    EXPECT_TRUE(run({QStringLiteral("--help")}).out.contains(QStringLiteral("--include-mourning")));
}

TEST_F(BatchPrintTest, CardsWithoutAnAddressAreLeftOutAndNamed)
{
    // Nobody has a workplace address: nothing is left to print.
    const Run nobody = run({QStringLiteral("--print"), QStringLiteral("hagaki_yoko_kinmusaki.fr3"), QStringLiteral("--all"),
                            QStringLiteral("--pdf"), out(QStringLiteral("work.pdf"))});
    EXPECT_EQ(nobody.exitCode, 1);
    // The two shown people are counted; the hidden one is not part of the selection and so is not
    // reported.
    EXPECT_TRUE(nobody.err.contains(QStringLiteral("宛先の住所が空の住所が 2 件あります。"))) << nobody.err.toStdString();
    EXPECT_TRUE(nobody.err.contains(QStringLiteral("印刷する住所がありません。")));
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("work.pdf"))));

    // One of them gets one: the other is left out by its Counter.
    qint64 without = 0;
    {
        ScriptedPrompter prompter;
        store::TDtmJushoroku dm(prompter, QString());
        store::Dataset &t = dm.DBTableJushoroku();
        // Row 0 is the first shown record by reading. It gets a workplace address, while row 1
        // goes without and has to turn up in the warning.
        ASSERT_TRUE(t.locate(t.rowIdAt(0)));
        ASSERT_TRUE(t.edit());
        t.setText(u"KaishaJusho1", QStringLiteral("札幌市中央区北一条西2-1"));
        ASSERT_TRUE(t.post());
        ASSERT_TRUE(t.locate(t.rowIdAt(1)));
        without = t.value(u"Counter").toLongLong();
    }
    // A card template and a label template, since both kinds have to leave out an empty address.
    for (const char *workTemplate : {"hagaki_yoko_kinmusaki_all.fr3", "label_kinmusaki.fr3"}) {
        const QString pdf = out(QStringLiteral("work.pdf"));
        const Run one = run({QStringLiteral("--print"), QString::fromLatin1(workTemplate), QStringLiteral("--all"),
                             QStringLiteral("--pdf"), pdf});
        // Leaving somebody out is a warning and not a failure as long as at least one card
        // remains.
        EXPECT_EQ(one.exitCode, 0) << workTemplate << ": " << one.err.toStdString();
        EXPECT_EQ(pdfPages(pdf), 1) << workTemplate;
        EXPECT_TRUE(one.err.contains(QStringLiteral("宛先の住所が空の住所が 1 件あります。"))) << one.err.toStdString();
        // The closing bracket is part of the search, so Counter 1 is not matched by 10, and no
        // further number can follow it in the list.
        EXPECT_TRUE(one.err.contains(QStringLiteral("Counter: %1）").arg(without))) << one.err.toStdString();
        if (const auto text = pageText(pdf, 1)) {
            EXPECT_TRUE(text->contains(QStringLiteral("阿部花子"))) << text->toStdString();
        }
    }

    // Every shown record has a home postal code: nothing is said.
    const Run home = run({QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"), QStringLiteral("--all"),
                          QStringLiteral("--pdf"), out(QStringLiteral("home.pdf"))});
    EXPECT_EQ(home.exitCode, 0);
    EXPECT_FALSE(home.err.contains(QStringLiteral("宛先の住所が空")));
    EXPECT_EQ(pdfPages(out(QStringLiteral("home.pdf"))), 2);
}

TEST_F(BatchPrintTest, AnOutputOrDataDirectoryThatFailsIsAFailure)
{
    // A device that takes no byte: the run fails and the device stays a device.
    if (QFileInfo(QStringLiteral("/dev/full")).exists()) {
        // Every write to /dev/full fails as on a full disk, which needs no special rights to set
        // up.
        const Run full = run({QStringLiteral("--print"), QStringLiteral("hagaki_tate_jitaku.fr3"), QStringLiteral("--all"),
                              QStringLiteral("--pdf"), QStringLiteral("/dev/full")});
        EXPECT_EQ(full.exitCode, 1) << full.out.toStdString();
        EXPECT_TRUE(full.err.contains(QStringLiteral("PDFファイル「/dev/full」に書き込めません"))) << full.err.toStdString();
        EXPECT_FALSE(full.out.contains(QStringLiteral("出力しました")));
        // A program that writes a temporary file and renames it over the target would leave a
        // regular file in place of the device.
        EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
    }

    // A data directory that is not there is not made.
    const QString missing = out(QStringLiteral("no-such-table"));
    // An argument that belongs to no option is taken as the data directory.
    const Run noData = run({QStringLiteral("--print"), QStringLiteral("hagaki_tate_jitaku.fr3"), QStringLiteral("--pdf"),
                            out(QStringLiteral("none.pdf")), missing});
    EXPECT_EQ(noData.exitCode, 1);
    EXPECT_TRUE(noData.err.contains(QStringLiteral("データフォルダー「%1」がありません。").arg(missing))) << noData.err.toStdString();
    // A mistyped folder must be reported; creating it would give the user an empty book without a
    // word.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("none.pdf"))));
}

// A full disk, made as a tiny file system where root may mount one.
TEST_F(BatchPrintTest, AFullDiskLeavesNoPartialFile)
{
    // Skips the test for ordinary users, who may not mount anything.
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString mountPoint = out(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // Four kilobytes are a single memory page for tmpfs, too little for the PDF, so writing breaks
    // off partway. A failing mount skips the test instead of failing it.
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                    QStringLiteral("size=4k"), QStringLiteral("tmpfs"), mountPoint}) != 0)
        GTEST_SKIP() << "no tmpfs here";
    const Run full = run({QStringLiteral("--print"), QStringLiteral("hagaki_tate_jitaku.fr3"), QStringLiteral("--all"),
                          QStringLiteral("--pdf"), mountPoint + QStringLiteral("/cards.pdf")});
    // Listed before the unmount, after which the mount point would look empty in any case. Hidden
    // files are included because a leftover temporary file may have such a name.
    const QStringList left = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden);
    // Unmounted ahead of the checks, so that a failing one cannot leave the file system behind.
    QProcess::execute(QStringLiteral("umount"), {mountPoint});
    EXPECT_EQ(full.exitCode, 1) << full.out.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("に書き込めません"))) << full.err.toStdString();
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

TEST_F(BatchPrintTest, AStartPastTheSheetIsAMistake)
{
    struct Case {
        const char *templateName;
        const char *start;
        int exitCode;
    };
    // The last valid start is the number of places on a sheet: 12 for the label template and 1 for
    // a postcard. One more is refused with code 2, even though the limit is known only once the
    // template has been read.
    const Case cases[] = {
        {"label_jitaku.fr3", "12", 0},
        {"label_jitaku.fr3", "13", 2},
        {"label_jitaku.fr3", "99", 2},
        {"hagaki_tate_jitaku.fr3", "1", 0},
        {"hagaki_tate_jitaku.fr3", "2", 2},
    };
    for (const Case &c : cases) {
        const QString pdf = out(QStringLiteral("start.pdf"));
        QFile::remove(pdf);
        const Run result = run({QStringLiteral("--print"), QString::fromUtf8(c.templateName), QStringLiteral("--all"),
                                QStringLiteral("--start"), QString::fromUtf8(c.start), QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.templateName << " " << c.start << ": " << result.err.toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(result.err.contains(QStringLiteral("--start"))) << result.err.toStdString();
            // The refusal has to come before any output file is made.
            EXPECT_FALSE(QFile::exists(pdf));
        }
    }
}

// A template naming a pipe or a device as its picture prints without it, and
// says so on standard error: nothing waits for a writer or reads for ever.
TEST_F(BatchPrintTest, APictureThatIsNoFileIsLeftOutWithAWarning)
{
    const QString pipe = profile.path(QStringLiteral("pipe.png"));
    // Opening a pipe for reading waits until somebody opens it for writing, which never happens
    // here. If the program tried it, run() would reach its time limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile logo(docDir + QStringLiteral("/logo.fr3"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    // The text field below the two pictures gives the page something to print, so the report still
    // has a page when both pictures are left out.
    logo.write("<harunire-report version=\"1\"><page paper-width=\"100\" paper-height=\"148\"/>"
               "<data main-source=\"frxDBDataset1\"/>"
               "<picture x=\"10\" y=\"10\" width=\"20\" height=\"20\" file=\"" + pipe.toUtf8() + "\"/>"
               "<picture x=\"10\" y=\"40\" width=\"20\" height=\"20\" file=\"/dev/zero\"/>"
               "<text x=\"10\" y=\"70\" width=\"60\" height=\"10\">[frxDBDataset1.\"Simei\"]</text>"
               "</harunire-report>");
    logo.close();
    const QString pdf = out(QStringLiteral("logo.pdf"));
    const Run result = run({QStringLiteral("--print"), QStringLiteral("logo.fr3"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    // Only the warnings: Qt may say something of its own about the environment.
    const QStringList lines = result.err.split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("画像ファイル"));
    // The warnings come in the order of the pictures in the template, one for each.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("画像ファイル「%1」は印刷しません：普通のファイルではありません").arg(pipe),
                                  QStringLiteral("画像ファイル「/dev/zero」は印刷しません：普通のファイルではありません")}))
        << result.err.toStdString();
}

TEST_F(BatchPrintTest, HelpAndTheDataDirectoryArgument)
{
    const Run help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--print <テンプレート>")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--mark-sent")));

    // Another data directory: its book is empty, so there is nothing to print.
    QTemporaryDir other;
    // An existing but empty directory is accepted and gets a new book, unlike a directory that is
    // missing, which is refused.
    const Run empty = run({QStringLiteral("--print"), QStringLiteral("hagaki_tate_jitaku.fr3"), QStringLiteral("--pdf"),
                           out(QStringLiteral("other.pdf")), other.path()});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.err.contains(QStringLiteral("印刷する住所がありません。")));
    EXPECT_TRUE(QFile::exists(other.path() + QStringLiteral("/Jusho.db")));
}

// An option the program does not know is refused before any window or book is
// opened, never taken for the data directory.
TEST_F(BatchPrintTest, UnknownOptionsAreRefusedAndCreateNothing)
{
    // The unknown option comes with a value, alone, and after a word that would otherwise be the
    // data directory.
    const QStringList cases[] = {
        {QStringLiteral("--export"), QStringLiteral("x.csv")},
        {QStringLiteral("--export")},
        {QStringLiteral("Table"), QStringLiteral("--verbose")},
    };
    for (const QStringList &arguments : cases) {
        // The program runs inside an empty directory, where anything created under a relative name
        // such as x.csv or Table would show up.
        QTemporaryDir here;
        const Run result = run(arguments, here.path());
        const std::string shown = arguments.join(u' ').toStdString();
        EXPECT_EQ(result.exitCode, 2) << shown;
        // The filter picks the argument that starts with two dashes, since in the last case the
        // option is not the first one.
        EXPECT_TRUE(result.err.contains(QStringLiteral("知らないオプションです: ") + arguments.filter(QStringLiteral("--")).first()))
            << shown << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("使い方:"))) << shown;
        EXPECT_EQ(QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList()) << shown;
    }
}

// --mark-sent: the printed addresses get 出 for the season once every page is
// out; a run that fails, a book that cannot be written and a template that
// lists the record mark nothing.
TEST_F(BatchPrintTest, MarkSentMarksThePrintedAddressesOnlyAfterASuccessfulRun)
{
    const int season = store::seasonOf(QDate::currentDate());
    // Opens the book anew for each count and closes it again. This way it reads what the program
    // has stored and does not hold the book open during the next run.
    const auto sentCount = [&](const QString &dataDirectory = QString()) {
        ScriptedPrompter prompter;
        store::TDtmJushoroku dm(prompter, dataDirectory);
        return dm.nengaRecord().counts(season).sent;
    };
    // The same arguments for each attempt, so the outcome depends on the target alone.
    const auto cards = [&](const QString &pdf) {
        return QStringList{QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"), QStringLiteral("--all"),
                           QStringLiteral("--mark-sent"), QStringLiteral("--pdf"), pdf};
    };

    // The target folder does not exist, so no page gets out and nobody may be marked.
    const Run failed = run(cards(out(QStringLiteral("no/such/folder/x.pdf"))));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(sentCount(), 0);

    // Without the option nothing is marked.
    EXPECT_EQ(run({QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"), QStringLiteral("--all"),
                   QStringLiteral("--pdf"), out(QStringLiteral("plain.pdf"))})
                  .exitCode,
              0);
    EXPECT_EQ(sentCount(), 0);

    const Run marked = run(cards(out(QStringLiteral("cards.pdf"))));
    ASSERT_EQ(marked.exitCode, 0) << marked.err.toStdString();
    // The message tells printed from newly marked addresses; both are two here because nobody had
    // the mark before.
    EXPECT_TRUE(marked.out.contains(QStringLiteral("印刷した 2 件に %1年の「出」を付けました（新たに 2 件）。").arg(season)))
        << marked.out.toStdString();
    EXPECT_EQ(sentCount(), 2);
    // The hidden address was not printed.
    {
        ScriptedPrompter prompter;
        store::TDtmJushoroku dm(prompter, QString());
        // Asked by its Counter, since the total of two alone would not show which addresses were
        // marked.
        EXPECT_FALSE(dm.nengaRecord().marks(hiddenCounter, season).sent);
    }

    // A book that cannot be written refuses before anything is printed.
    QString dataDir;
    {
        ScriptedPrompter prompter;
        // The temporary data module closes the book at the end of this statement; just its path is
        // kept.
        dataDir = store::TDtmJushoroku(prompter, QString()).DataDir();
    }
    ReadOnlyDirectory readOnly(dataDir, out(QStringLiteral("cd-rom")));
    // Where no read-only view of the directory can be set up, this part is passed over and the
    // rest of the test still runs.
    if (readOnly.ok()) {
        QStringList arguments = cards(out(QStringLiteral("ro.pdf")));
        arguments << readOnly.path();
        const Run refused = run(arguments);
        EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("読み取り専用"))) << refused.err.toStdString();
        // The missing PDF proves that the check comes before printing; otherwise the cards would
        // be out and their marks lost.
        EXPECT_FALSE(QFile::exists(out(QStringLiteral("ro.pdf"))));
    }

    // 年賀状リスト is a list, not cards: it prints, and --mark-sent is refused with it.
    const Run list = run({QStringLiteral("--print"), QStringLiteral("nenga_list.fr3"), QStringLiteral("--all"),
                          QStringLiteral("--pdf"), out(QStringLiteral("list.pdf"))});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_EQ(pdfPages(out(QStringLiteral("list.pdf"))), 1);
    // The list prints several people on one page and sends nothing to them, so marking them would
    // be wrong. It counts as a mistake in the arguments, hence code 2 and no file.
    const Run listMarked = run({QStringLiteral("--print"), QStringLiteral("nenga_list.fr3"), QStringLiteral("--all"),
                                QStringLiteral("--mark-sent"), QStringLiteral("--pdf"), out(QStringLiteral("list2.pdf"))});
    EXPECT_EQ(listMarked.exitCode, 2);
    EXPECT_TRUE(listMarked.err.contains(QStringLiteral("--mark-sent"))) << listMarked.err.toStdString();
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("list2.pdf"))));
}

// Needs neither a profile nor a process: it calls the two argument functions directly. Either the
// window opens or the command line takes over, and that is decided from the arguments alone.
TEST(BatchArguments, OnlyOurOptionsLeaveTheWindowBehind)
{
    using printing::isBatchInvocation;
    EXPECT_FALSE(isBatchInvocation({}));
    EXPECT_FALSE(isBatchInvocation({QStringLiteral("/home/me/Table")}));
    // A single dash does not start batch mode, so such an argument is left to the window's side.
    EXPECT_FALSE(isBatchInvocation({QStringLiteral("-x")}));
    EXPECT_TRUE(isBatchInvocation({QStringLiteral("--import"), QStringLiteral("x.csv")}));
    EXPECT_TRUE(isBatchInvocation({QStringLiteral("--print"), QStringLiteral("a.fr3")}));
    // An option of ours counts wherever it stands, here after the data directory.
    EXPECT_TRUE(isBatchInvocation({QStringLiteral("/home/me/Table"), QStringLiteral("--help")}));
    const auto parsed = printing::parseBatchArguments({QStringLiteral("--print"), QStringLiteral("a.fr3"), QStringLiteral("--printer"),
                                                       QStringLiteral("PDF"), QStringLiteral("--record"), QStringLiteral("42"),
                                                       QStringLiteral("/data")});
    // The parser returns one of several types. This check has to stop the test, because std::get
    // would throw on another one.
    ASSERT_TRUE(std::holds_alternative<printing::BatchOptions>(parsed));
    const auto &options = std::get<printing::BatchOptions>(parsed);
    EXPECT_EQ(options.templateName, QStringLiteral("a.fr3"));
    EXPECT_EQ(options.printerName, QStringLiteral("PDF"));
    // The text 42 arrives as a number; the refusal of a value such as x is covered by the failure
    // cases above.
    EXPECT_EQ(options.record, 42);
    EXPECT_EQ(options.dataDirectory, QStringLiteral("/data"));
}

TEST_F(BatchPrintTest, TheSenderInTheSettingsFileIsPrintedAndNothingOfItWhenUnset)
{
    const Run unset = run({QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"), QStringLiteral("--pdf"),
                           out(QStringLiteral("unset.pdf"))});
    ASSERT_EQ(unset.exitCode, 0) << unset.err.toStdString();
    if (const auto text = pageText(out(QStringLiteral("unset.pdf")), 1)) {
        // The card prints the recipient's postal code without the 〒 sign, so the sign on the page
        // could come from the sender alone.
        EXPECT_FALSE(text->contains(u'〒')) << text->toStdString();
        EXPECT_FALSE(text->contains(QStringLiteral("電話"))) << text->toStdString();
    }

    // Written by hand, as the user guide describes.
    const QString file = profile.path(QStringLiteral("config/Kobaltia/Harunire/harunire.conf"));
    // The folder may not exist yet; the path lies below the configuration directory that run()
    // hands to the program.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    {
        QFile ini(file);
        // Appending keeps whatever settings the program has already written there. The line break
        // at the start makes sure that the section opens on a line of its own.
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("\n[Sender]\nName=山田　一郎\nJointNames=花子\nPostalCode=150-0001\n"
                  "Address1=東京都渋谷区神宮前3-12-8\nAddress2=\nPhone=03-1234-5678\n");
    }
    const Run set = run({QStringLiteral("--print"), QStringLiteral("hagaki_yoko_jitaku.fr3"), QStringLiteral("--pdf"),
                         out(QStringLiteral("set.pdf"))});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    if (const auto text = pageText(out(QStringLiteral("set.pdf")), 1)) {
        // pageText() turns the wide space in the name into a plain one and removes it, so the name
        // is expected in one piece here. The phone number follows its label directly for the same
        // reason.
        for (const QString &expected : {QStringLiteral("〒150-0001"), QStringLiteral("東京都渋谷区神宮前3-12-8"),
                                        QStringLiteral("山田一郎"), QStringLiteral("花子"), QStringLiteral("電話03-1234-5678")})
            EXPECT_TRUE(text->contains(expected)) << expected.toStdString() << " in " << text->toStdString();
    }
}
