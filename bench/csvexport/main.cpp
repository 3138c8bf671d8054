// Times, on a book of many records, what the selection bar and the CSV button
// do: switching the selection through all its states, and exporting the shown
// records. The export is set against the sqlite3 shell writing the same rows
// through iconv (sqlite_csv.sh); the two alternate round by round.
//
// usage: csvexport_bench [records] [rounds] [folder to keep both CSV files in]
#include "bench/support/benchmeasures.h"
#include "bench/support/benchaddressbook.h"
#include "mainwin/commands/csvexport.h"
#include "store/dtmjushoroku.h"
#include "mainwin/commands/selectionfilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

using mainwin::Destination;
using mainwin::Selection;

// The loops nest with the destination innermost, so the list holds 2 x 2 x 3 = 12 states in a
// fixed order: index 0 is {true, false, Humon}, index 2 {true, false, Kinmusaki}, index 6 {false,
// false, Humon}. main uses the index as the key to the times and counts of a state.
std::vector<Selection> allSelections()
{
    std::vector<Selection> states;
    for (bool disp : {true, false})
        for (bool insatu : {false, true})
            for (Destination destination : {Destination::Humon, Destination::Jitaku, Destination::Kinmusaki})
                states.push_back({disp, insatu, destination});
    return states;
}

// Both figures stay 0 for a file that can't be opened.
struct FileFacts {
    qint64 bytes = 0;
    qsizetype lines = 0; // CRLF line ends; remarks break lines with LF alone
};

// Reads the whole file into memory and counts CRLF pairs, so a lone LF inside a field adds to the
// bytes but not to the lines: "a\r\nb\nc\r\n" gives 8 bytes and 2 lines.
FileFacts factsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.size(), bytes.count("\r\n")};
}

// Blocks without a time limit until the script ends. True needs all three: the process started and
// finished, it did not crash, and it returned 0. The script's error output goes straight to the
// bench's own stderr.
bool runShellExport(const QString &database, const QString &out)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The macro has to be a string literal set by the build, as QStringLiteral can't take a
    // runtime value.
    process.start(QStringLiteral(HARUNIRE_SQLITE_CSV_SCRIPT), {database, out});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 7;

    QTemporaryDir profile;
    const QString dataDir = bench::usePrivateProfile(profile.path());
    bench::fillAddressBook(dataDir, records);
    const QString database = dataDir + QStringLiteral("/Jusho.db");
    // Without a third argument both CSV files land in the temporary profile and vanish with it
    // when main returns; a folder given there keeps them. The folder is not created here.
    const QString outDir = argc > 3 ? QString::fromLocal8Bit(argv[3]) : profile.path();
    const QString ours = outDir + QStringLiteral("/ours.csv");
    const QString shell = outDir + QStringLiteral("/shell.csv");

    const std::vector<Selection> states = allSelections();
    // One list of times per state, with one entry added each round; shownPerState is overwritten
    // instead and ends with the last round's counts.
    std::vector<std::vector<double>> switchTimes(states.size());
    std::vector<int> shownPerState(states.size());
    std::vector<double> cycleTimes, exportTimes, shellTimes;
    int exported = 0;
    int replaced = 0;

    bench::ConsolePrompter prompter;
    for (int round = 0; round < rounds; ++round) {
        // The data module holds the address file locked, so the shell runs while it is closed.
        QElapsedTimer timer;
        timer.start();
        if (!runShellExport(database, shell)) {
            std::fprintf(stderr, "sqlite_csv.sh failed\n");
            return 1;
        }
        shellTimes.push_back(bench::elapsedMs(timer));

        // Declared inside the loop so that it is destroyed at the end of each round. Moved above
        // the loop, it would still hold the address file when the next round's shell export
        // starts.
        store::TDtmJushoroku dataModule(prompter, QString());
        store::Dataset &addresses = dataModule.DBTableJushoroku();

        // A second timer, because the first is restarted for every state. The cycle time therefore
        // also takes in the record counts and the bookkeeping between the switches.
        QElapsedTimer cycle;
        cycle.start();
        for (size_t i = 0; i < states.size(); ++i) {
            timer.restart();
            mainwin::applySelection(addresses, states[i]);
            switchTimes[i].push_back(bench::elapsedMs(timer));
            // Read after the time is stored, so the count is not part of the switch's own figure.
            shownPerState[i] = addresses.recordCount();
        }
        cycleTimes.push_back(bench::elapsedMs(cycle));

        // The cycle ends on {false, true, Kinmusaki}; without this reset the export would write
        // that state's records. It comes before the restart, so the export time does not include
        // it.
        mainwin::applySelection(addresses, Selection{}); // the state at start
        exported = addresses.recordCount();
        timer.restart();
        const auto summary = mainwin::exportShownRecordsToCsv(addresses, ours);
        exportTimes.push_back(bench::elapsedMs(timer));
        // An empty result ends the bench, since there would be no file of this round to compare
        // with the shell's.
        if (!summary) {
            std::fprintf(stderr, "export wrote nothing\n");
            return 1;
        }
        replaced = summary->replacedCharacters;
    }

    std::printf("records: %d, rounds: %d (medians)\n\n", records, rounds);
    std::printf("selection switch, per state:\n");
    for (size_t i = 0; i < states.size(); ++i) {
        const QString text = mainwin::selectionFilterText(states[i]);
        std::printf("  %8.2f ms  %5d shown  %s\n", bench::median(switchTimes[i]), shownPerState[i],
                    text.isEmpty() ? "(no filter)" : text.toUtf8().constData());
    }
    std::printf("  all %zu states in turn: %.2f ms\n\n", states.size(), bench::median(cycleTimes));

    const FileFacts oursFacts = factsOf(ours);
    const FileFacts shellFacts = factsOf(shell);
    const double oursMs = bench::median(exportTimes);
    const double shellMs = bench::median(shellTimes);
    std::printf("CSV export of %d shown records:\n", exported);
    std::printf("  harunire export:        %8.2f ms  %lld bytes, %lld lines, %d characters replaced\n", oursMs,
                static_cast<long long>(oursFacts.bytes), static_cast<long long>(oursFacts.lines), replaced);
    std::printf("  sqlite3 -csv | iconv:   %8.2f ms  %lld bytes, %lld lines\n", shellMs,
                static_cast<long long>(shellFacts.bytes), static_cast<long long>(shellFacts.lines));
    // Above 1 the export is slower than the shell: 300 ms against 200 ms prints 1.50.
    std::printf("  ratio harunire / shell: %.2f\n", oursMs / shellMs);
    // The exit code compares the CRLF line counts alone, so a run where the two sides wrote
    // different numbers of records fails. Byte counts are printed but don't decide.
    return oursFacts.lines == shellFacts.lines ? 0 : 1;
}
