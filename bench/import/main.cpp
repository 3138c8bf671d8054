// Times the import of addresses against the sqlite3 shell loading the same
// rows: 100,000 addresses of Harunire's own CSV export, and 10,000 vCards
// each with a photo (the shell loads the same addresses from CSV and the same
// JPEG files into the photo table with readfile(); it checks nothing, where
// the import decodes every photo before it stores it). Each side loads into
// empty tables made before it is timed, and runs in a process of its own
// under /usr/bin/time -v, for its peak memory; the sides alternate round by
// round.
//
// usage: import_bench [csv records] [vcards] [rounds]
//        import_bench --import-only <file> <data directory>   (one side, run by the bench)
//        import_bench --write-files <folder> [csv records] [vcards]
//            (export.csv, cards.vcf and cards.csv kept there, for a profiler)
#include "bench/support/benchaddressbook.h"
#include "bench/support/benchmeasures.h"
#include "importing/addressimport.h"
#include "importing/importsource.h"
#include "mainwin/commands/csvexport.h"
#include "photos/jpegcodec.h"
#include "store/addresslayouts.h"
#include "store/dtmjushoroku.h"
#include "store/sqlitedb.h"
#include "store/tablelayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The measured side of the bench, run in a child process. It returns 0 only if at least one
// address was added, which is how timed() in the parent learns that an import did nothing.
int importOnly(const QString &file, const QString &dataDir)
{
    bench::ConsolePrompter prompter;
    store::TDtmJushoroku book(prompter, dataDir);
    const importing::ImportSource source = importing::inspectFile(file);
    const importing::ImportResult result = importing::runImport(book, source, {});
    std::printf("%d\n", result.counts.added);
    return result.counts.added > 0 ? 0 : 1;
}

// peakKiB is -1 when no memory figure could be read; ok is independent of it.
struct Run {
    double ms = 0;
    long peakKiB = 0;
    bool ok = false;
};

// Measures from the start of the process to its end, so the start-up of time and of the program
// count too. GNU time hands on the program's exit code, so ok speaks for the program itself.
Run timed(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-v"), program} + arguments);
    // There is no time limit, as large imports may run long. QProcess collects the output while it
    // waits, so a full pipe can't stall the child.
    const bool finished = process.waitForFinished(-1);
    Run run;
    run.ms = bench::elapsedMs(timer);
    run.ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // GNU time writes its report to stderr along with the program's own messages. A line "Maximum
    // resident set size (kbytes): 51200" yields 51200; the brackets of the unit are escaped to
    // match literally.
    const QRegularExpressionMatch peak =
        QRegularExpression(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)")).match(err);
    run.peakKiB = peak.hasMatch() ? peak.captured(1).toLong() : -1;
    if (!run.ok)
        std::fprintf(stderr, "%s failed:\n%s\n", qUtf8Printable(program), qUtf8Printable(err.right(2000)));
    return run;
}

// Empty address and photo table files of the book's layouts, for the shell
// to load into.
void makeEmptyTables(const QString &addresses, const QString &photos)
{
    QFile::remove(addresses);
    QFile::remove(photos);
    store::SqliteDb db(addresses);
    db.exec(store::jushoLayout().createTableSql(QStringLiteral("main")));
    db.exec(store::jushoLayout().createIndexSql(QStringLiteral("main")));
    store::SqliteDb photoDb(photos);
    photoDb.exec(store::gazouLayout().createTableSql(QStringLiteral("main")));
    photoDb.exec(store::gazouLayout().createIndexSql(QStringLiteral("main")));
}

// An empty book, made before the import is timed as the shell's tables are:
// both sides load into tables that are there.
void makeEmptyBook(const QString &dataDir)
{
    QDir().mkpath(dataDir);
    bench::ConsolePrompter prompter;
    store::TDtmJushoroku book(prompter, dataDir);
}

// vCards of the first addresses of a CSV export, each with a photo; for the
// shell the same addresses as CSV, and the photos as files with a list of them.
void writeCards(const QString &exportCsv, int count, const QString &cards, const QString &sameRows,
                const QString &photoList)
{
    const importing::ImportSource source = importing::inspectFile(exportCsv);
    const auto records = importing::openRecords(source);
    QFile out(cards);
    out.open(QIODevice::WriteOnly);
    QFile rows(sameRows);
    rows.open(QIODevice::WriteOnly);
    QFile list(photoList);
    list.open(QIODevice::WriteOnly);
    const QDir photoDir = QFileInfo(photoList).dir();
    QFile in(exportCsv);
    in.open(QIODevice::ReadOnly);
    rows.write(in.readLine()); // the export's header
    QImage picture(320, 240, QImage::Format_RGB888);
    importing::SourceRecord read;
    for (int i = 0; i < count && records->next(read); ++i) {
        picture.fill(QColor::fromHsv(i % 360, 120, 200));
        const QByteArray jpeg = photos::encodeJpeg(picture);
        const QString photoFile = photoDir.filePath(QStringLiteral("photo%1.jpg").arg(i + 1));
        QFile file(photoFile);
        file.open(QIODevice::WriteOnly);
        file.write(jpeg);
        list.write(QByteArray::number(i + 1) + ',' + photoFile.toUtf8() + '\n');
        const QByteArray photo = jpeg.toBase64();
        const importing::ImportRecord r = importing::assembleRecord(read, importing::ValueHandling::Verbatim);
        using importing::Target;
        const auto text = [&](Target t) { return r.text(t).replace(u';', QStringLiteral("\\;")).replace(u'\n', QStringLiteral("\\n")).toUtf8(); };
        QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + text(Target::Simei) + "\r\nX-PHONETIC-LAST-NAME:" +
                          text(Target::Hurigana) + "\r\nADR;TYPE=HOME:;;" + text(Target::Jusho1) + ";;;" +
                          text(Target::YubinBango) + ";\r\nTEL;TYPE=HOME:" + text(Target::TelNumber) +
                          "\r\nNOTE:" + text(Target::Bikou) + "\r\nPHOTO;ENCODING=b;TYPE=JPEG:";
        for (qsizetype p = 0; p < photo.size(); p += 74)
            card += (p ? "\r\n " : "") + photo.mid(p, 74);
        card += "\r\nEND:VCARD\r\n";
        out.write(card);
        rows.write(in.readLine());
    }
}

// The vectors take one time per round, for the medians; the peaks keep the largest figure of all
// rounds.
struct Row {
    const char *what;
    int records;
    std::vector<double> ours, shell;
    long oursPeak = 0, shellPeak = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--import-only")
        return importOnly(args[2], args[3]);
    const bool keepFiles = args.size() > 2 && args[1] == u"--write-files";
    const QStringList counts = keepFiles ? args.mid(2) : args;
    const int csvRecords = counts.size() > 1 ? counts[1].toInt() : 100000;
    const int cards = counts.size() > 2 ? counts[2].toInt() : 10000;
    const int rounds = counts.size() > 3 ? counts[3].toInt() : 3;

    QTemporaryDir temporary;
    if (keepFiles)
        QDir().mkpath(args[2]);
    const QDir work(keepFiles ? args[2] : temporary.path());
    const QString source = bench::usePrivateProfile(work.filePath(QStringLiteral("profile")));
    bench::fillAddressBook(source, csvRecords);
    const QString exportCsv = work.filePath(QStringLiteral("export.csv"));
    {
        bench::ConsolePrompter prompter;
        store::TDtmJushoroku book(prompter, source);
        store::Dataset &addresses = book.DBTableJushoroku();
        addresses.setFilter(QString(), false);
        if (!mainwin::exportShownRecordsToCsv(addresses, exportCsv))
            return 1;
    }
    const QString cardFile = work.filePath(QStringLiteral("cards.vcf"));
    const QString cardRows = work.filePath(QStringLiteral("cards.csv"));
    QDir(work.filePath(QStringLiteral("photos"))).removeRecursively();
    QDir().mkpath(work.filePath(QStringLiteral("photos")));
    const QString photoList = work.filePath(QStringLiteral("photos/list.csv"));
    writeCards(exportCsv, cards, cardFile, cardRows, photoList);
    if (keepFiles)
        return 0;

    const QString self = QCoreApplication::applicationFilePath();
    Row table[] = {{"CSV (own export)", csvRecords, {}, {}}, {"vCard with photos", cards, {}, {}}};
    const QStringList shellFiles[] = {{exportCsv}, {cardRows, photoList}};
    const QString files[] = {exportCsv, cardFile};
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < std::size(table); ++i) {
            const QString book = work.filePath(QStringLiteral("book%1").arg(round * 2 + int(i)));
            makeEmptyBook(book);
            const Run ours = timed(self, {QStringLiteral("--import-only"), files[i], book});
            const QString db = work.filePath(QStringLiteral("shell.db"));
            const QString photoDb = work.filePath(QStringLiteral("shell-photos.db"));
            makeEmptyTables(db, photoDb);
            const Run shell =
                timed(QStringLiteral(HARUNIRE_SQLITE_IMPORT_SCRIPT), QStringList{db, photoDb} + shellFiles[i]);
            if (!ours.ok || !shell.ok)
                return 1;
            table[i].ours.push_back(ours.ms);
            table[i].shell.push_back(shell.ms);
            table[i].oursPeak = std::max(table[i].oursPeak, ours.peakKiB);
            table[i].shellPeak = std::max(table[i].shellPeak, shell.peakKiB);
            QDir(book).removeRecursively();
        }
    }
    std::printf("rounds: %d (medians; each side a process of its own, start-up included)\n\n", rounds);
    std::printf("%-20s %9s %12s %12s %8s %14s %14s\n", "file", "records", "harunire ms", "sqlite3 ms", "ratio",
                "harunire peak", "sqlite3 peak");
    for (const Row &row : table) {
        const double ours = bench::median(row.ours);
        const double shell = bench::median(row.shell);
        std::printf("%-20s %9d %12.0f %12.0f %8.2f %11ld KiB %11ld KiB\n", row.what, row.records, ours, shell,
                    ours / shell, row.oursPeak, row.shellPeak);
    }
    return 0;
}
