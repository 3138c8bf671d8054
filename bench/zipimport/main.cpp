// Imports a KEN_ALL.CSV into a fresh temporary table directory, without a
// window, and prints how long each run took and the median of the runs.
#include "updater/kenallimport.h"

#include "bench/support/benchaddressbook.h"

#include "store/storeerror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: %s KEN_ALL.CSV [runs] [directory for the temporary tables]\n", argv[0]);
        return 2;
    }
    const QString csvPath = arguments.at(1);
    // Text that is not a number makes toInt() give 0, which max lifts to 1, as it does a negative
    // count, so the loop runs at least once and the median below has a value to read.
    const int runs = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 1;
    const QString base = arguments.size() > 3 ? arguments.at(3) + QStringLiteral("/zipimport-XXXXXX") : QString();

    std::vector<qint64> times;
    for (int run = 1; run <= runs; ++run) {
        // The directory goes with its run at the end of the loop body, so no run finds tables left
        // by the one before. An empty base takes Qt's default place and name.
        QTemporaryDir directory = base.isEmpty() ? QTemporaryDir() : QTemporaryDir(base);
        if (!directory.isValid()) {
            std::fprintf(stderr, "no temporary directory: %s\n", qPrintable(directory.errorString()));
            return 1;
        }
        store::NoProgress progress;
        bench::ConsolePrompter prompter;
        QElapsedTimer timer;
        // Started after the directory and the prompter exist, so their cost stays out of the time.
        timer.start();
        int rows = 0;
        try {
            rows = yorimichi::importKenAll(directory.path(), csvPath, progress, prompter).rows;
        } catch (const store::StoreError &e) {
            std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
            return 1;
        }
        const qint64 ms = timer.elapsed();
        times.push_back(ms);
        std::printf("run %d: %d rows in %lld ms\n", run, rows, static_cast<long long>(ms));
    }
    std::sort(times.begin(), times.end());
    // With an even number of runs this is the upper of the two middle times: 4 runs read index 2,
    // the third shortest.
    std::printf("median: %lld ms\n", static_cast<long long>(times[times.size() / 2]));
    return 0;
}
