// Times the real window on a generated book (real names and readings, KEN_ALL
// addresses, photos), each figure beside its reference, in one run:
//
//   start-up      Harunire launched to its window painted with the count, against
//                 a bare Qt window launched the same way; and each to its end;
//                 also with no order kept from the last run
//   selection     every click on the selection bar, repaint included, against
//                 SQLite's own scan of the shown rows' readings
//   step, scroll  a navigator click and a page of the list, repaint included,
//                 against one frame (16 ms)
//   CSV export    the CSV button to the file written, against the sqlite3 shell
//                 writing the same rows through iconv (sqlite_csv.sh)
//   memory        peak of Harunire after stepping through every photo, against
//                 the bare window's
//   freezes       the longest time the window did not get to its events during
//                 each kind of work
//   New Year      with years of the record (five unless said): pages of the list
//                 at its 出/受/喪 columns and clicks on the record's selection
//                 controls, against one frame and the scan above; in the
//                 「届いた年賀状」 window, a key typed to the matches listed,
//                 against SQLite finding them with LIKE, and Enter to 受 stored,
//                 against the goal of 50 ms
//
// usage: bench_window [records] [photos] [rounds] [years of the New Year record]
// The window runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "bench/support/benchaddressbook.h"
#include "bench/support/benchmeasures.h"
#include "store/dtmjushoroku.h"
#include "mainwin/formjushoroku.h"
#include "mainwin/harunireassembly.h"
#include "mainwin/harunireprogram.h"
#include "mainwin/messageboxprompter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSeason = 2027;

double worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The steady clock, which parent and child share, in nanoseconds.
qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char *const kLaunchedAt = "BENCH_WINDOW_LAUNCHED_NS";

// Quits once the widget has painted for the first time, saying first how long
// after its launch the painting was done: the figure that leaves out how long
// the process takes to end.
class QuitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, qApp, [] {
                const qint64 launched = qgetenv(kLaunchedAt).toLongLong();
                std::printf("%.1f\n", double(steadyNs() - launched) / 1e6);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

// Answers without dialogs; progress goes through the real progress dialog.
class BenchPrompter : public mainwin::MessageBoxPrompter {
public:
    QString saveAs;
    void warning(const QString &text) override { std::fprintf(stderr, "warning: %s\n", qPrintable(text)); }
    bool confirmYesNo(const QString &) override { return true; }
    bool confirmOkCancel(const QString &) override { return true; }
    Answer confirmYesNoCancel(const QString &) override { return Answer::No; }
    void information(const QString &) override {}
    void error(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void message(const QString &) override {}
    QString chooseSaveFile(const QString &, const QString &) override { return saveAs; }
};

// The window and data module as the program assembles them, without its
// extras, which the start-up figures measure through the program itself.
struct Session {
    explicit Session(const QString &folder) : assembly(prompter, options(folder)), form(&assembly.window())
    {
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            std::fprintf(stderr, "the window was not exposed\n");
        QApplication::processEvents();
    }
    static mainwin::AssemblyOptions options(const QString &folder)
    {
        mainwin::AssemblyOptions options;
        options.firstArgument = folder;
        return options;
    }
    template <typename T = QWidget>
    T *find(const char *name) const
    {
        T *found = form->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    store::Dataset &addresses() { return assembly.dataModule().DBTableJushoroku(); }
    store::TDtmJushoroku &dataModule() { return assembly.dataModule(); }

    BenchPrompter prompter;
    mainwin::HarunireAssembly assembly;
    mainwin::TFormJushoroku *const form;
};

// One piece of work done to the window and everything it repaints as a result.
double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    return bench::elapsedMs(timer);
}

// The longest wait of the event loop while work ran.
class FreezeWatch {
public:
    FreezeWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, bench::elapsedMs(m_sinceTick));
            m_sinceTick.restart();
        });
        m_sinceTick.start();
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return std::max(m_longest, bench::elapsedMs(m_sinceTick));
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
};

int runChild(const QString &mode, const QString &folder, int argc, char **argv)
{
    if (mode == QStringLiteral("harunire")) {
        QuitAfterFirstPaint quit;
        QByteArray argument = folder.toLocal8Bit();
        char *args[] = {argv[0], argument.data(), nullptr};
        int count = 2;
        return mainwin::runHarunire(count, args, [&quit](mainwin::TFormJushoroku &form) {
            form.installEventFilter(&quit);
        });
    }
    QApplication app(argc, argv);
    if (mode == QStringLiteral("bare")) {
        QuitAfterFirstPaint quit;
        QLabel window(QStringLiteral("件数：0"));
        window.resize(800, 610);
        window.installEventFilter(&quit);
        window.show();
        const int result = app.exec();
        std::printf("%.1f\n", (bench::statusKiB("VmHWM") / 1024.0));
        return result;
    }
    // memory: every photo shown once, on the photo page.
    Session session(folder);
    session.find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(2);
    QApplication::processEvents();
    std::vector<qint64> owners;
    {
        store::SqliteStatement query = session.dataModule().database().prepare(
            QStringLiteral("SELECT DISTINCT MasterCounter FROM \"Gazou\".\"Gazou\" ORDER BY MasterCounter"));
        while (query.step())
            owners.push_back(query.columnInt(0));
    }
    store::Dataset &photos = session.dataModule().DBTableGazou();
    auto *nextPhoto = session.find<QAbstractButton>("CaptionDBNavi1_Next");
    int shown = 0;
    for (qint64 owner : owners) {
        if (!session.addresses().locate(owner))
            continue;
        QApplication::processEvents();
        for (int i = 0; i < photos.recordCount(); ++i, ++shown) {
            if (i > 0)
                QTest::mouseClick(nextPhoto, Qt::LeftButton);
            QApplication::processEvents();
        }
    }
    std::printf("%.1f %d\n", (bench::statusKiB("VmHWM") / 1024.0), shown);
    return 0;
}

struct ChildRun {
    double ms = 0;
    QString output;
};

ChildRun runChildProcess(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    QProcessEnvironment launched = environment;
    launched.insert(QString::fromLatin1(kLaunchedAt), QString::number(steadyNs()));
    process.setProcessEnvironment(launched);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    ChildRun run{bench::elapsedMs(timer), QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed()};
    if (process.exitCode() != 0)
        std::fprintf(stderr, "child %s failed: %s\n", qPrintable(arguments.join(u' ')),
                     process.readAllStandardError().constData());
    return run;
}

bool runShellExport(const QString &database, const QString &out)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(HARUNIRE_SQLITE_CSV_SCRIPT), {database, out});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void line(const char *what, double figure, const char *unit, const char *reference, double referenceFigure)
{
    std::printf("  %-36s %9.2f %-3s | %-34s %9.2f %s\n", what, figure, unit, reference, referenceFigure, unit);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && QByteArray(argv[1]) == "--child")
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc, argv);

    QApplication app(argc, argv);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int photoCount = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000;
    const int rounds = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;
    const int nengaYears = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 5;

    QTemporaryDir profile;
    bench::usePrivateProfile(profile.path());
    const QString folder = profile.filePath(QStringLiteral("book"));
    QDir().mkpath(folder);
    bench::fillAddressBook(folder, records);
    bench::fillPhotos(folder, photoCount);
    const int nengaRows = nengaYears > 0 ? bench::fillNengaRecord(folder, nengaYears, kSeason) : 0;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    // Start-up, the two programs in turn.
    // Harunire twice a round: first as after another program changed the book
    // (nothing kept from the last run), then as after its own last run.
    std::vector<double> bareTimes, harunireTimes, bareShown, harunireShown, coldShown;
    double bareMemory = 0;
    const QString keptOrders = profile.filePath(QStringLiteral("cache"));
    for (int round = 0; round < rounds; ++round) {
        const ChildRun bare = runChildProcess({QStringLiteral("--child"), QStringLiteral("bare"), folder}, environment);
        const QStringList bareOutput = bare.output.split(u'\n');
        bareTimes.push_back(bare.ms);
        bareShown.push_back(bareOutput.value(0).toDouble());
        bareMemory = bareOutput.value(1).toDouble();
        QDir(keptOrders).removeRecursively();
        const ChildRun cold =
            runChildProcess({QStringLiteral("--child"), QStringLiteral("harunire"), folder}, environment);
        coldShown.push_back(cold.output.split(u'\n').value(0).toDouble());
        const ChildRun harunire =
            runChildProcess({QStringLiteral("--child"), QStringLiteral("harunire"), folder}, environment);
        harunireTimes.push_back(harunire.ms);
        harunireShown.push_back(harunire.output.split(u'\n').value(0).toDouble());
    }
    const QStringList memory =
        runChildProcess({QStringLiteral("--child"), QStringLiteral("memory"), folder}, environment).output.split(u' ');

    // The shell's export, while no data module holds the file.
    std::vector<double> shellTimes;
    const QString shellCsv = profile.filePath(QStringLiteral("shell.csv"));
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!runShellExport(folder + QStringLiteral("/Jusho.db"), shellCsv))
            return 1;
        shellTimes.push_back(bench::elapsedMs(timer));
    }

    Session session(folder);
    const int shownAtStart = session.addresses().recordCount();
    std::vector<double> scanTimes;
    for (int round = 0; round < rounds; ++round) {
        scanTimes.push_back(timed([&] {
            store::SqliteStatement scan = session.dataModule().database().prepare(
                QStringLiteral("SELECT rowid, Hurigana FROM \"Jusho\".\"Jusho\" WHERE IsDispData = 1"));
            qsizetype characters = 0;
            while (scan.step())
                characters += scan.columnBytes(1).size();
            if (characters == 0)
                std::fprintf(stderr, "the scan read nothing\n");
        }));
    }

    // Every selection, clicking through the five controls.
    const char *const clicks[] = {"RadioButtonJitaku",   "RadioButtonKinmusaki", "RadioButtonHumon",  "CheckBoxDispAll",
                                  "RadioButtonJitaku",   "CheckBoxInsatuTrue",   "RadioButtonKinmusaki", "RadioButtonHumon",
                                  "CheckBoxDispAll",     "RadioButtonJitaku",    "CheckBoxInsatuTrue", "RadioButtonHumon"};
    std::vector<double> selectionTimes;
    for (int round = 0; round < rounds; ++round) {
        for (const char *name : clicks) {
            auto *control = session.find<QAbstractButton>(name);
            selectionTimes.push_back(timed([&] { QTest::mouseClick(control, Qt::LeftButton); }));
        }
    }

    // Steps and pages at the start's selection.
    std::vector<double> stepTimes, jumpTimes, pageTimes;
    auto *next = session.find<QAbstractButton>("CaptionDBNavi2_Next");
    auto *prior = session.find<QAbstractButton>("CaptionDBNavi2_Prior");
    for (int i = 0; i < 100 * rounds; ++i)
        stepTimes.push_back(timed([&] { QTest::mouseClick(i % 4 == 3 ? prior : next, Qt::LeftButton); }));
    for (int round = 0; round < rounds; ++round) {
        jumpTimes.push_back(timed([&] { QTest::mouseClick(session.find<QAbstractButton>("CaptionDBNavi2_Last"), Qt::LeftButton); }));
        jumpTimes.push_back(timed([&] { QTest::mouseClick(session.find<QAbstractButton>("CaptionDBNavi2_First"), Qt::LeftButton); }));
    }
    auto *list = session.find<QAbstractItemView>("cxGrid1DBBandedTableView1");
    list->setFocus();
    for (int i = 0; i < 40 * rounds; ++i)
        pageTimes.push_back(timed([&] { QTest::keyClick(list, i % 5 == 4 ? Qt::Key_PageUp : Qt::Key_PageDown); }));

    // The New Year record's columns, at the list's right end.
    std::vector<double> markPageTimes, nengaSelectionTimes;
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    for (int i = 0; i < 40 * rounds; ++i)
        markPageTimes.push_back(timed([&] { QTest::keyClick(list, i % 5 == 4 ? Qt::Key_PageUp : Qt::Key_PageDown); }));
    auto *mourning = session.find<QAbstractButton>("CheckBoxExcludeMochu");
    auto *condition = session.find<QComboBox>("ComboBoxNengaJoken");
    for (int round = 0; round < rounds; ++round) {
        nengaSelectionTimes.push_back(timed([&] { QTest::mouseClick(mourning, Qt::LeftButton); }));
        nengaSelectionTimes.push_back(timed([&] { QTest::mouseClick(mourning, Qt::LeftButton); }));
        for (int choice : {1, 2, 0}) {
            condition->setFocus();
            nengaSelectionTimes.push_back(timed([&] {
                QTest::keyClick(condition, choice == 0 ? Qt::Key_Home : Qt::Key_Down);
            }));
        }
    }

    // The January window: a reading's first kana typed one by one, then Enter.
    std::vector<double> arrivalsOpenTimes, keyTimes, likeTimes, enterTimes;
    {
        store::SqliteDb &db = session.dataModule().database();
        QRandomGenerator random(11);
        std::vector<QString> readings;
        store::Dataset &addresses = session.addresses();
        for (int i = 0; i < 10 * rounds; ++i) {
            const int at = int(random.bounded(quint32(addresses.recordCount())));
            if (addresses.moveTo(at))
                readings.push_back(addresses.text(u"Hurigana").left(4).remove(u'\u3000'));
        }
        QDialog *arrivals = nullptr;
        arrivalsOpenTimes.push_back(timed([&] {
            QTest::mouseClick(session.find<QAbstractButton>("BitBtnNengaUketori"), Qt::LeftButton);
            arrivals = session.find<QDialog>("FormNengaUketori");
        }));
        auto *search = arrivals->findChild<QLineEdit *>(QStringLiteral("EditSagasu"));
        store::SqliteStatement like = db.prepare(QStringLiteral(
            "SELECT Counter FROM Jusho.Jusho WHERE Hurigana LIKE ?1 || '%' OR Simei LIKE '%' || ?1 || '%' "
            "OR TelNumber LIKE '%' || ?1 || '%' OR YubinBango LIKE ?1 || '%' ORDER BY Hurigana LIMIT 50"));
        for (const QString &reading : readings) {
            search->clear();
            // Kana one at a time, as an input method commits them.
            for (const QChar c : reading) {
                keyTimes.push_back(timed([&] {
                    QInputMethodEvent typed;
                    typed.setCommitString(QString(c));
                    QCoreApplication::sendEvent(search, &typed);
                }));
            }
            for (qsizetype typed = 1; typed <= reading.size(); ++typed) {
                likeTimes.push_back(timed([&] {
                    like.bindText(1, reading.left(typed));
                    while (like.step()) {
                    }
                    like.reset();
                }));
            }
            enterTimes.push_back(timed([&] { QTest::keyClick(search, Qt::Key_Return); }));
        }
        arrivals->close();
        QApplication::processEvents();
    }

    // The export, from the button to the file, watched for freezes.
    std::vector<double> exportTimes, exportFreezes;
    session.prompter.saveAs = profile.filePath(QStringLiteral("harunire.csv"));
    for (int round = 0; round < rounds; ++round) {
        FreezeWatch watch;
        exportTimes.push_back(timed([&] { QTest::mouseClick(session.find<QAbstractButton>("BitBtnCSVOut"), Qt::LeftButton); }));
        exportFreezes.push_back(watch.stop());
    }
    const qint64 oursBytes = QFileInfo(session.prompter.saveAs).size();
    const qint64 shellBytes = QFileInfo(shellCsv).size();

    std::printf("records: %d (%d shown at start), photos: %d, rounds: %d; medians unless said\n", records, shownAtStart,
                photoCount, rounds);
    std::printf("  %-36s %13s | %-34s\n", "Harunire", "", "reference");
    line("start to window with count painted", bench::median(harunireShown), "ms", "bare Qt window", bench::median(bareShown));
    std::printf("  %-36s %9.2f x   (goal: at most 3)\n", "  ratio", bench::median(harunireShown) / bench::median(bareShown));
    line("  the same to the process's end", bench::median(harunireTimes), "ms", "bare Qt window", bench::median(bareTimes));
    line("  book changed by another program", bench::median(coldShown), "ms", "bare Qt window", bench::median(bareShown));
    std::printf("  %-36s %9.2f x\n", "  ratio", bench::median(coldShown) / bench::median(bareShown));
    line("selection switch, worst click", worst(selectionTimes), "ms", "SQLite scan of the shown readings", bench::median(scanTimes));
    line("selection switch, median click", bench::median(selectionTimes), "ms", "a quarter of that scan", bench::median(scanTimes) / 4);
    line("step (next, prior), worst", worst(stepTimes), "ms", "one frame", 16);
    line("step (next, prior), median", bench::median(stepTimes), "ms", "one frame", 16);
    line("jump (first, last), worst", worst(jumpTimes), "ms", "one frame", 16);
    line("page of the list, worst", worst(pageTimes), "ms", "one frame", 16);
    line("page of the list, median", bench::median(pageTimes), "ms", "one frame", 16);
    line("CSV export of the shown records", bench::median(exportTimes), "ms", "sqlite3 -csv | iconv", bench::median(shellTimes));
    std::printf("  %-36s %9.2f x   (goal: at most 1.5; files %lld and %lld bytes)\n", "  ratio",
                bench::median(exportTimes) / bench::median(shellTimes), static_cast<long long>(oursBytes),
                static_cast<long long>(shellBytes));
    line("longest freeze during the export", worst(exportFreezes), "ms", "no freeze over", 100);
    line("peak memory after every photo", memory.value(0).toDouble(), "MB", "bare Qt window", bareMemory);
    std::printf("  %-36s %9d     (goal: under 120 MB)\n", "  photos shown", memory.value(1).toInt());
    std::printf("New Year record: %d years, %d rows\n", nengaYears, nengaRows);
    line("page of the list at 出/受/喪, worst", worst(markPageTimes), "ms", "one frame", 16);
    line("page of the list at 出/受/喪, median", bench::median(markPageTimes), "ms", "one frame", 16);
    line("喪中を除く and 年賀状 clicks, worst", worst(nengaSelectionTimes), "ms", "SQLite scan of the shown readings",
         bench::median(scanTimes));
    line("届いた年賀状 opened (every address read)", worst(arrivalsOpenTimes), "ms", "one second", 1000);
    line("a key to its matches listed, worst", worst(keyTimes), "ms", "SQLite LIKE, worst", worst(likeTimes));
    line("a key to its matches listed, median", bench::median(keyTimes), "ms", "SQLite LIKE, median",
         bench::median(likeTimes));
    line("Enter to 受 stored, worst", worst(enterTimes), "ms", "goal", 50);
    line("Enter to 受 stored, median", bench::median(enterTimes), "ms", "goal", 50);
    return 0;
}
