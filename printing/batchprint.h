#pragma once

#include "store/recordselection.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

class QTextStream;

// The command line's printing without a window:
//   harunire --print <template> --pdf <out.pdf> [--record <Counter> | --all] [data directory]
//   harunire --print <template> --printer <queue> ...
//   ... --mark-sent: the printed addresses get 出 for the season
namespace printing {

struct BatchOptions {
    QString templateName; // a file in DocDir, or a path
    QString pdfPath;
    QString printerName;
    std::optional<qint64> record;
    bool all = false;
    int startCell = 0; // label sheets: the first cell to print on
    // The run's records, as the window's selection bar chooses them.
    store::Selection selection;
    QString dataDirectory;
    // Marks 出 for the printed addresses once every page is out.
    bool markSent = false;
    // The New Year marked; the season of the day when not given.
    std::optional<int> nengaSeason;
    bool help = false;
};

// Whether the arguments ask for the command line rather than the window:
// any of our options, or any other argument starting with "--" (which the
// parser then refuses). Otherwise the first argument stays the data directory.
bool isBatchInvocation(const QStringList &arguments);

// The options, or a message saying what is wrong with them. arguments
// excludes the program's name.
std::variant<BatchOptions, QString> parseBatchArguments(const QStringList &arguments);

QString batchUsage();

// Runs the print; messages go to err. Returns the exit code: 0 when every page
// was written, 1 otherwise.
int runBatchPrint(const BatchOptions &options, QTextStream &out, QTextStream &err);

} // namespace printing
