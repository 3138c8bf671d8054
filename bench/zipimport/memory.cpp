// Peak memory of Yorimichi's import as the user meets it: the real window is
// opened on a fresh table directory and left idle, then the run button rebuilds
// the table from the given KEN_ALL.CSV. Prints the idle window's resident size
// and the peak while importing, side by side, from the kernel's own counters.
//
// usage: zipimport_memory KEN_ALL.CSV
// The window needs a display; without one, run with QT_QPA_PLATFORM=offscreen.
#include "bench/support/benchmeasures.h"
#include "updater/formyorimichi.h"

#include "bench/support/benchaddressbook.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Starts a new peak at the present size; false where the kernel does not allow it.
bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

double mb(long kb)
{
    return double(kb) / 1024.0;
}

// Lets the window settle: paints, font loading, the event loop's first rounds.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: %s KEN_ALL.CSV\n", argv[0]);
        return 2;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "no temporary directory: %s\n", qPrintable(work.errorString()));
        return 1;
    }
    // The run button takes only a file named KEN_ALL.CSV.
    QString csvPath = QFileInfo(arguments.at(1)).absoluteFilePath();
    if (QFileInfo(csvPath).fileName().toUpper() != QStringLiteral("KEN_ALL.CSV")) {
        const QString link = work.filePath(QStringLiteral("KEN_ALL.CSV"));
        if (!QFile::link(csvPath, link)) {
            std::fprintf(stderr, "cannot link %s\n", qPrintable(csvPath));
            return 1;
        }
        csvPath = link;
    }

    bench::ConsolePrompter prompter;
    yorimichi::FormYorimichi::Environment environment = yorimichi::FormYorimichi::Environment::system();
    environment.programDirectory = work.path();
    yorimichi::FormYorimichi window(work.filePath(QStringLiteral("table")), prompter, environment);
    window.show();
    window.findChild<QLineEdit *>(QStringLiteral("LMDFileOpenEdit1"))->setText(csvPath);
    settle(500);

    const long idleRss = bench::statusKiB("VmRSS");
    const long startPeak = bench::statusKiB("VmHWM");
    const bool peakReset = resetPeak();

    auto *run = window.findChild<QPushButton *>(QStringLiteral("BitBtnExecUpdate"));
    if (!run->isEnabled()) {
        std::fprintf(stderr, "the run button is disabled\n");
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    run->click(); // returns after the completion message (or the error)
    const qint64 ms = timer.elapsed();
    const long importPeak = bench::statusKiB("VmHWM");

    const bool done = !window.isVisible();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("idle window:           %6.1f MB resident (peak since start %.1f MB)\n", mb(idleRss), mb(startPeak));
    std::printf("import through window: %6.1f MB peak%s, %lld ms, %s\n", mb(importPeak),
                peakReset ? "" : " (peak not reset: includes start-up)", static_cast<long long>(ms),
                done ? "completed" : "FAILED");
    std::printf("import above idle:     %6.1f MB (goal: at most 15 MB)\n", mb(importPeak - idleRss));
    return done ? 0 : 1;
}
