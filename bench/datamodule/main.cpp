// Times the address store on a book of many records: opening the data module,
// stepping through every shown record, and switching the filter between the
// display mark and the destination.
#include "bench/support/benchmeasures.h"
#include "bench/support/benchaddressbook.h"
#include "store/dtmjushoroku.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int rounds = 7;

    QTemporaryDir profile;
    const QString dataDir = bench::usePrivateProfile(profile.path());

    QElapsedTimer timer;
    timer.start();
    bench::fillAddressBook(dataDir, records);
    std::printf("records: %d (filled in %.1f ms)\n", records, bench::elapsedMs(timer));

    bench::ConsolePrompter prompter;
    std::vector<double> openTimes, stepTimes, filterTimes;
    int shown = 0;
    for (int round = 0; round < rounds; ++round) {
        // The constructor is the whole of the measured opening. The module lives for one round, so
        // each of the seven rounds opens the book anew.
        timer.restart();
        store::TDtmJushoroku dataModule(prompter, QString());
        openTimes.push_back(bench::elapsedMs(timer));

        store::Dataset &addresses = dataModule.DBTableJushoroku();
        timer.restart();
        // The sum makes the loop use the texts it reads, and a total of 0 ends the bench as a sign
        // that no name or reading came back.
        qsizetype characters = 0;
        addresses.first();
        // recordCount() is asked at every step, so its cost is part of the stepping time.
        for (int i = 0; i < addresses.recordCount(); ++i) {
            characters += addresses.text(u"Simei").size() + addresses.text(u"Hurigana").size();
            addresses.next();
        }
        stepTimes.push_back(bench::elapsedMs(timer));
        shown = addresses.recordCount();
        if (characters == 0)
            return 1;

        timer.restart();
        const int switches = 10;
        for (int i = 0; i < switches; ++i) {
            // Even steps set the destination, odd ones the display mark, so each call after the
            // first replaces a different filter. The count of shown records was taken before this
            // loop and is that of the freshly opened book.
            addresses.setFilter(i % 2 ? QStringLiteral("([IsDispData] = True)") : QStringLiteral("([Sohusaki] = '自宅')"),
                                true);
        }
        // Each round stores the mean of its ten switches, 50 ms giving 5 ms, and the median
        // printed at the end is taken over those seven means.
        filterTimes.push_back(bench::elapsedMs(timer) / switches);
    }
    std::printf("shown at start: %d\n", shown);
    std::printf("open data module:      median %8.2f ms (min %.2f, max %.2f)\n", bench::median(openTimes),
                *std::min_element(openTimes.begin(), openTimes.end()), *std::max_element(openTimes.begin(), openTimes.end()));
    std::printf("step through records:  median %8.2f ms\n", bench::median(stepTimes));
    std::printf("one filter switch:     median %8.2f ms\n", bench::median(filterTimes));
    return 0;
}
