#pragma once

#include "addressimport.h"
#include "csvmapping.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

class QTextStream;

// The command line's import without a window:
//   harunire --import <file> [--mapping <preset>] [--duplicates skip|add|update] [data directory]
// (its help is part of printing::batchUsage()).
namespace importing {

struct BatchImportOptions {
    QString file;
    std::optional<CsvPreset> preset; // the header's preset (or the remembered mapping) when not given
    DuplicatePolicy duplicates = DuplicatePolicy::Skip;
    QString dataDirectory;
};

bool isImportInvocation(const QStringList &arguments);

// The options, or what is wrong with them. arguments excludes the program's name.
std::variant<BatchImportOptions, QString> parseImportArguments(const QStringList &arguments);

// Imports into the book of the data directory; the summary goes to out,
// messages to err. 0 when the file was imported, 1 otherwise (nothing written).
int runBatchImport(const BatchImportOptions &options, int photoWidth, QTextStream &out, QTextStream &err);

} // namespace importing
