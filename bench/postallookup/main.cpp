// Imports a KEN_ALL.CSV into a temporary table directory (untimed), then
// times, on that table as Harunire attaches it: the lookup of codes (one row,
// many rows, a town area over three lines), the first reverse search of a run
// (reading the table, joining, cleaning and indexing it) beside a bare scan of
// the table, the first search when the window had the index prepared on the
// side, and the searches after it, with the memory the index takes.
#include "bench/support/benchmeasures.h"
#include "updater/kenallimport.h"
#include "texttools/postalcodelookup.h"

#include "bench/support/benchaddressbook.h"

#include "store/sqlitedb.h"
#include "store/storeerror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %8.3f ms   max %8.3f ms   (%zu runs)\n", what, times[times.size() / 2], times.back(),
                times.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: %s KEN_ALL.CSV [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 20;

    QTemporaryDir directory;
    try {
        store::NoProgress progress;
        bench::ConsolePrompter prompter;
        yorimichi::importKenAll(directory.path(), arguments.at(1), progress, prompter);
        store::SqliteDb db(QStringLiteral(":memory:"));
        db.attach(directory.filePath(QStringLiteral("ZipAddrs.db")), QStringLiteral("ZipAddrs"));

        const char *codes[] = {"1000005", "0600000", "0660005", "0040000", "4520961", "9999999"};
        std::vector<double> lookups;
        for (int round = 0; round < rounds; ++round) {
            for (const char *code : codes) {
                QElapsedTimer timer;
                timer.start();
                const QStringList found = texttools::findZipAddresses(db, QString::fromLatin1(code));
                lookups.push_back(bench::elapsedMs(timer));
                if (round == 0)
                    std::printf("%s: %lld place(s)\n", code, static_cast<long long>(found.size()));
            }
        }
        report("lookup of a code", lookups);

        const QString line = QStringLiteral("東京都千代田区丸の内１丁目９番２号");
        std::vector<double> firsts;
        long indexKiB = 0;
        for (int round = 0; round < std::max(1, rounds / 4); ++round) {
            const long before = bench::statusKiB("VmRSS");
            texttools::LazyPostalAddressIndex index;
            QElapsedTimer timer;
            timer.start();
            const QList<texttools::PostalMatch> found = index.get(db).find(line);
            firsts.push_back(bench::elapsedMs(timer));
            indexKiB = std::max(indexKiB, bench::statusKiB("VmRSS") - before);
            if (round == 0)
                std::printf("%s: %s (%lld places indexed)\n", qPrintable(line),
                            found.isEmpty() ? "nothing" : qPrintable(found.front().zipCode),
                            static_cast<long long>(index.get(db).placeCount()));
        }
        report("first reverse search (builds the index)", firsts);
        std::printf("index memory: about %ld KiB\n", indexKiB);

        // As the window does it: the index is prepared on the side once the
        // address box is entered or the search button pointed at; the search
        // comes at the soonest a quick hand clicks, 100 ms after the pointer arrived.
        std::vector<double> prepared;
        const QString zipFile = directory.filePath(QStringLiteral("ZipAddrs.db"));
        for (int round = 0; round < std::max(1, rounds / 4); ++round) {
            texttools::LazyPostalAddressIndex index;
            index.prepare(zipFile);
            QThread::msleep(100);
            QElapsedTimer timer;
            timer.start();
            const QList<texttools::PostalMatch> found = index.get(db).find(line);
            prepared.push_back(bench::elapsedMs(timer));
            if (found.isEmpty())
                std::fprintf(stderr, "the prepared index found nothing\n");
        }
        report("first reverse search, prepared 100 ms before", prepared);
        std::printf("  %-42s %8.3f ms\n", "goal: below", 50.0);

        // The floor under the first search: stepping through the table alone.
        std::vector<double> scans;
        for (int round = 0; round < std::max(1, rounds / 4); ++round) {
            store::SqliteStatement scan = db.prepare(QStringLiteral(
                "SELECT \"Counter\", \"ZipCode\", \"Todohuken\", \"Sikutyoson\", \"Tyoiki\" "
                "FROM \"ZipAddrs\".\"ZipAddrs\" ORDER BY \"Counter\""));
            QElapsedTimer timer;
            timer.start();
            while (scan.step()) {
            }
            scans.push_back(bench::elapsedMs(timer));
        }
        report("  stepping through the table, for comparison", scans);

        const texttools::PostalAddressIndex index(texttools::joinSplitTownAreas(texttools::readAllPostalRows(db)));
        const QString lines[] = {
            line,
            QStringLiteral("北海道札幌市中央区大通西二十一丁目"),
            QStringLiteral("千代田区丸の内 1-9-2"),
            QStringLiteral("京都府京都市下京区烏丸通七条下る東塩小路町"),
            QStringLiteral("愛知県清須市春日夢の森１"),
            QStringLiteral("大阪府大阪市北区梅田３丁目１－１"),
            QStringLiteral("どこでもない町"),
        };
        std::vector<double> searches;
        for (int round = 0; round < rounds; ++round) {
            for (const QString &l : lines) {
                QElapsedTimer timer;
                timer.start();
                const QList<texttools::PostalMatch> found = index.find(l);
                searches.push_back(bench::elapsedMs(timer));
                if (round == 0)
                    std::printf("%s: %lld code(s)%s%s\n", qPrintable(l), static_cast<long long>(found.size()),
                                found.isEmpty() ? "" : ", first ",
                                found.isEmpty() ? "" : qPrintable(found.front().zipCode));
            }
        }
        report("reverse search once built", searches);
    } catch (const store::StoreError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
