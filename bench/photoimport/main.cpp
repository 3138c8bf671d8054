// Imports a camera photo the way the photo page's load button does, without a
// window: read the file, decode it at the reduction the width allows (the
// picture the view previews), read its EXIF block, then store it resized to
// the width by area averaging and turned upright as a new JPEG. Then turns the stored photo a
// quarter turn the way a turn button does. Prints the time of each run and of
// each step, and the process's peak memory.
#include "bench/support/benchmeasures.h"
#include "photos/exifinfo.h"
#include "photos/importplan.h"
#include "photos/jpegcodec.h"
#include "photos/photoerror.h"
#include "photos/picturefile.h"
#include "photos/quarterturn.h"

#include <QElapsedTimer>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <ctime>
#include <vector>

namespace {

// The import as the load button runs it once the size dialog is confirmed
// with the resize choice.
QByteArray importResized(const QString &path, int width)
{
    const photos::PictureFile file = photos::readPictureFile(path, width);
    photos::ImportCase facts;
    facts.width = file.size.width();
    facts.destWidth = width;
    facts.hasExif = photos::ExifInfo::hasExif(file.bytes());
    if (facts.hasExif) {
        photos::ExifInfo exif;
        exif.read(file.bytes());
        facts.orientation = exif.orientation();
    }
    return photos::photoBytes(file, photos::actionFor(facts));
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The turn button: decode the stored photo, turn it, encode it again.
QByteArray turnRight(const QByteArray &stored)
{
    QImage picture = photos::decodeJpeg(stored);
    photos::quarterTurn(picture, photos::TurnDirection::Clockwise);
    return photos::encodeJpeg(picture);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: %s PHOTO.jpg [width=1024] [runs=1] [turns=0]\n", argv[0]);
        return 2;
    }
    const QString path = arguments.at(1);
    const int width = arguments.size() > 2 ? arguments.at(2).toInt() : 1024;
    const int runs = arguments.size() > 3 ? std::max(1, arguments.at(3).toInt()) : 1;
    const int turns = arguments.size() > 4 ? std::max(0, arguments.at(4).toInt()) : 0;

    try {
        // The memory the import itself takes is the peak above what the
        // program held before it (as the idle window holds its own).
        const long before = bench::statusKiB("VmRSS");
        std::vector<double> imports;
        QByteArray stored;
        // The importing thread's own CPU time as well: the averaging runs on
        // a second thread beside it, and on a busy machine this figure is
        // the one least disturbed by others.
        std::vector<double> threadCpu;
        for (int run = 1; run <= runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const double cpuBefore = threadCpuMs();
            stored = importResized(path, width);
            imports.push_back(bench::elapsedMs(timer));
            threadCpu.push_back(threadCpuMs() - cpuBefore);
            std::printf("import %d: %.1f ms (importing thread's CPU %.1f ms)\n", run, imports.back(), threadCpu.back());
        }
        const QImage result = photos::decodeJpeg(stored);
        const long peak = bench::statusKiB("VmHWM");
        std::printf("stored: %d x %d, %lld bytes; import median %.1f ms (thread CPU %.1f ms); peak memory %ld KB, "
                    "%ld KB above the start\n",
                    result.width(), result.height(), static_cast<long long>(stored.size()), bench::median(imports),
                    bench::median(threadCpu), peak, peak - before);

        if (turns > 0) {
            std::vector<double> times;
            for (int turn = 0; turn < turns; ++turn) {
                QElapsedTimer timer;
                timer.start();
                stored = turnRight(stored);
                times.push_back(bench::elapsedMs(timer));
            }
            std::printf("turn of the %d x %d photo: median %.1f ms, slowest %.1f ms over %d turns\n", result.width(),
                        result.height(), bench::median(times), *std::max_element(times.begin(), times.end()), turns);
        }
    } catch (const photos::PhotoError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
