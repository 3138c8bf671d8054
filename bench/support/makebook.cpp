// Writes a generated address book into a folder, for running the program on it by hand.
//
// usage: bench_makebook FOLDER [records] [photos]
// The New Year record gets the five years up to this season.
#include "benchaddressbook.h"

#include "store/nengaseason.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_makebook FOLDER [records] [photos]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int records = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    const int photos = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 1000;
    QDir().mkpath(folder);
    bench::fillAddressBook(folder, records);
    bench::fillPhotos(folder, photos);
    bench::fillNengaRecord(folder, 5, store::seasonOf(QDate::currentDate()));
    return 0;
}
