// Times the New Year record on a book of many addresses with five years of
// records: ticking 受 for one address (from the call to the stored row), and
// switching the selection with and without the record's conditions, each
// beside a plain SQLite statement doing the same on the same connection.
#include "bench/support/benchaddressbook.h"
#include "bench/support/benchmeasures.h"
#include "texttools/addressfinder.h"
#include "store/dtmjushoroku.h"
#include "store/nengacsv.h"
#include "store/nengarecord.h"
#include "store/recordselection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The newest year of the record; every mark, query and selection below uses it.
constexpr int kSeason = 2027;

// A default Timing prints as 0.00 and stands in the table for a row that has no reference.
struct Timing {
    double median = 0;
    double max = 0;
};

// Calls the work with the run's index, so a caller can take a different address each time. The
// first run counts like the others. times must be at least 1, because the maximum of an empty list
// is dereferenced.
Timing timed(int times, const std::function<void(int)> &work)
{
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < times; ++i) {
        timer.restart();
        work(i);
        ms.push_back(bench::elapsedMs(timer));
    }
    return {bench::median(ms), *std::max_element(ms.begin(), ms.end())};
}

void row(const char *what, const Timing &ours, const Timing &reference)
{
    std::printf("| %-40s | %8.2f | %8.2f | %8.2f | %8.2f |\n", what, ours.median, ours.max, reference.median,
                reference.max);
}

// The year matters when a condition is on; the plain selection, with both off, is called with 0.
store::Selection selection(bool excludeMourning, bool replyNeeded, int nendo)
{
    store::Selection s;
    s.excludeMourning = excludeMourning;
    s.nengaCondition = replyNeeded ? store::NengaCondition::ReplyNeeded : store::NengaCondition::Any;
    s.nendo = nendo;
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir profile;
    const QString dataDir = bench::usePrivateProfile(profile.path());
    QElapsedTimer timer;
    timer.start();
    bench::fillAddressBook(dataDir, records);
    bench::ConsolePrompter prompter;
    // Start-up with an empty record, then with five years of it: the check
    // for rows left without their address reads the whole record.
    auto opening = [&] {
        // The module is built and destroyed within the measured call, so closing the book is part
        // of the time.
        return timed(3, [&](int) { store::TDtmJushoroku opened(prompter, QString()); });
    };
    // Has to run before the record is filled, as it is the reference for the same opening with
    // five years of rows.
    const Timing openEmpty = opening();
    const int rows = bench::fillNengaRecord(dataDir, 5, kSeason);
    std::printf("addresses: %d, record rows: %d (five years), filled in %.0f ms\n\n", records, rows,
                bench::elapsedMs(timer));
    const Timing openFull = opening();

    // Stays open to the end of main; the three references below point into it and share its
    // connection, which the plain statements use too.
    store::TDtmJushoroku dm(prompter, QString());
    store::Dataset &addresses = dm.DBTableJushoroku();
    store::NengaRecord &record = dm.nengaRecord();
    store::SqliteDb &db = dm.database();

    // A fixed seed makes the picks repeat from run to run for the same book. They are drawn from
    // the shown rows, and one address can come up more than once.
    QRandomGenerator random(7);
    std::vector<qint64> picks;
    for (int i = 0; i < 60; ++i)
        picks.push_back(addresses.rowIdAt(int(random.bounded(quint32(addresses.recordCount())))));

    std::printf("| %-40s | %8s | %8s | %8s | %8s |\n", "ms", "median", "max", "ref med", "ref max");
    std::printf("|------------------------------------------|----------|----------|----------|----------|\n");
    row("open the book (ref: with an empty record)", openFull, openEmpty);
    // Whatever the first of the five runs removes is gone for the others, so the median shows the
    // cost of checking a record that is already in order.
    row("rows without their address, removed", timed(5, [&](int) { record.removeOrphans(); }), Timing{});

    // The reference: one prepared upsert of the same column, autocommitted.
    store::SqliteStatement plainTick = db.prepare(QStringLiteral(
        "INSERT INTO Nenga.Nenga (MasterCounter, Nendo, Sousin, Jusin, Mochu) VALUES (?, ?, 0, ?, 0) "
        "ON CONFLICT (MasterCounter, Nendo) DO UPDATE SET Jusin = excluded.Jusin"));
    const Timing tick = timed(int(picks.size()), [&](int i) {
        record.setMark(picks[size_t(i)], kSeason, store::NengaMark::Received, true);
    });
    // Runs over the same addresses that were just ticked, so the upsert meets existing rows and
    // takes its update branch. That branch touches Jusin alone and leaves the other marks as they
    // are.
    const Timing plain = timed(int(picks.size()), [&](int i) {
        plainTick.bindInt(1, picks[size_t(i)]);
        plainTick.bindInt(2, kSeason);
        plainTick.bindInt(3, 1);
        plainTick.run();
    });
    row("tick 受 for one address", tick, plain);
    // Depends on the order: both loops before it leave the mark set, so there is something to take
    // back here. The plain upsert is the reference once more.
    const Timing untick = timed(int(picks.size()), [&](int i) {
        record.setMark(picks[size_t(i)], kSeason, store::NengaMark::Received, false);
    });
    row("take 受 back (row may go)", untick, plain);
    const Timing history = timed(int(picks.size()), [&](int i) { record.history(picks[size_t(i)], kSeason); });
    store::SqliteStatement plainHistory = db.prepare(
        QStringLiteral("SELECT Nendo, Sousin, Jusin, Mochu, Memo FROM Nenga.Nenga WHERE MasterCounter = ? AND Nendo "
                       "BETWEEN ? AND ?"));
    const Timing plainHistoryTiming = timed(int(picks.size()), [&](int i) {
        plainHistory.bindInt(1, picks[size_t(i)]);
        // BETWEEN includes both ends, so 2023 to 2027 makes the five years.
        plainHistory.bindInt(2, kSeason - 4);
        plainHistory.bindInt(3, kSeason);
        while (plainHistory.step()) {
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        plainHistory.reset();
    });
    row("five years' history of one address", history, plainHistoryTiming);

    // The January window's search: every address read once, then one scan of
    // memory per key, beside SQLite reading the same columns and finding with LIKE.
    std::optional<texttools::AddressFinder> finder;
    // The finder is kept in an optional because it is built inside the measured call but needed
    // later for the searches; each run replaces the one before, and the last stays.
    const Timing finderRead = timed(3, [&](int) { finder.emplace(texttools::AddressFinder::read(db)); });
    store::SqliteStatement plainRead = db.prepare(QStringLiteral(
        "SELECT Counter, Simei, Hurigana, Renmei, Kaishamei, KaishaHurigana, YubinBango, KaishaYubin, TelNumber, "
        "KeitaiNumber, KaishaTelNumber FROM Jusho.Jusho ORDER BY Hurigana, Counter"));
    const Timing plainReadTiming = timed(3, [&](int) {
        while (plainRead.step()) {
        }
        plainRead.reset();
    });
    row("届いた年賀状: every address read", finderRead, plainReadTiming);
    // The search keys are the first three characters of the picked addresses' readings. An address
    // without a description is skipped, so there may be fewer keys than picks, and the loops below
    // count by typed.
    std::vector<QString> typed;
    for (qint64 counter : picks) {
        const auto described = texttools::AddressFinder::describe(db, {counter});
        if (!described.empty())
            typed.push_back(described.front().reading.left(3));
    }
    // Covers both halves of a search: finding up to 50 counters in memory, then reading the
    // details of those addresses from the database.
    const Timing finding = timed(int(typed.size()), [&](int i) {
        texttools::AddressFinder::describe(db, finder->find(typed[size_t(i)], 50).counters);
    });
    store::SqliteStatement like = db.prepare(QStringLiteral(
        "SELECT Counter, Simei, Hurigana, YubinBango, Jusho1 FROM Jusho.Jusho WHERE Hurigana LIKE ?1 || '%' OR "
        "Simei LIKE '%' || ?1 || '%' OR TelNumber LIKE '%' || ?1 || '%' OR YubinBango LIKE ?1 || '%' "
        "ORDER BY Hurigana LIMIT 50"));
    const Timing likeTiming = timed(int(typed.size()), [&](int i) {
        // ?1 stands in four conditions of the statement, and this one binding serves them all.
        like.bindText(1, typed[size_t(i)]);
        while (like.step()) {
        }
        like.reset();
    });
    row("届いた年賀状: 50 matches of 3 kana", finding, likeTiming);

    // Selection switches: to the given selection and back to the plain one.
    const int switches = 9;
    // Even runs apply the chosen selection, odd ones the plain one: five against four of the nine.
    // If the plain switch is the faster, say 10 ms against 30 to 34 ms, the fifth value in order
    // is the quickest chosen switch, 30 ms.
    auto switchTo = [&](const store::Selection &chosen) {
        return timed(switches, [&](int i) {
            store::applySelection(addresses, i % 2 ? selection(false, false, 0) : chosen);
        });
    };
    // The statement is prepared once, outside the timing. count(*) gives a single row, so one step
    // does all the work. The SQL must have a first parameter, as the season is bound to it.
    auto plainCount = [&](const QString &sql) {
        store::SqliteStatement query = db.prepare(sql);
        return timed(switches, [&](int) {
            query.bindInt(1, kSeason);
            query.step();
            query.reset();
        });
    };
    // The test of the parameter is true for any season; it is there to give this query something
    // to bind, so that plainCount can run it like the others.
    const QString plainShown = QStringLiteral("SELECT count(*) FROM Jusho.Jusho WHERE IsDispData = 1 AND ? IS NOT NULL");
    const QString plainMourning = QStringLiteral(
        "SELECT count(*) FROM Jusho.Jusho WHERE IsDispData = 1 AND Counter NOT IN "
        "(SELECT MasterCounter FROM Nenga.Nenga WHERE Nendo = ? AND Mochu = 1)");
    // Numbered parameters let both subqueries share the single value that plainCount binds; two
    // plain question marks would need two bindings.
    const QString plainReply = QStringLiteral(
        "SELECT count(*) FROM Jusho.Jusho WHERE IsDispData = 1 AND Counter NOT IN "
        "(SELECT MasterCounter FROM Nenga.Nenga WHERE Nendo = ?1 AND Mochu = 1) AND Counter IN "
        "(SELECT MasterCounter FROM Nenga.Nenga WHERE Nendo = ?1 AND Jusin = 1 AND Sousin = 0)");
    row("selection without the record", switchTo(selection(false, false, 0)), plainCount(plainShown));
    row("selection 喪中を除く", switchTo(selection(true, false, kSeason)), plainCount(plainMourning));
    // Applied again so that the count below does not hang on which selection the timed switches
    // ended with.
    store::applySelection(addresses, selection(true, false, kSeason));
    const int shownWithout = addresses.recordCount();
    row("selection 喪中を除く + 返信が必要", switchTo(selection(true, true, kSeason)), plainCount(plainReply));
    // Leaves both conditions in force, which the refilter row below relies on.
    store::applySelection(addresses, selection(true, true, kSeason));
    const int replies = addresses.recordCount();
    row("refilter after a mark (both conditions)", timed(switches, [&](int) { addresses.refilter(); }), Timing{});
    const Timing counts = timed(switches, [&](int) { record.counts(kSeason); });
    row("counts of the season", counts, Timing{});
    // Drops the reply condition again; otherwise the CSV would cover just the addresses that still
    // need an answer.
    store::applySelection(addresses, selection(true, false, kSeason));
    const Timing csv = timed(3, [&](int) { store::nengaRecordCsv(db, addresses); });
    row("年賀状の記録 CSV of the shown addresses", csv, Timing{});
    std::printf("\nshown with 喪中を除く: %d, 返信が必要: %d\n", shownWithout, replies);
    return 0;
}
