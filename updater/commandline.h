#pragma once

#include <QString>
#include <QStringList>
#include <variant>

// Yorimichi's command line: the window on a table directory, or one of the
// answers that need no window (and no display).
namespace yorimichi {

struct OpenWindow {
    QString tableDirectory; // empty: ZipTable beside the program
};
struct ShowHelp {};
struct ShowVersion {};
struct UsageError {
    QString message;
};
using CommandLine = std::variant<OpenWindow, ShowHelp, ShowVersion, UsageError>;

// arguments excludes the program's name.
CommandLine parseCommandLine(const QStringList &arguments);

QString usage();

} // namespace yorimichi
