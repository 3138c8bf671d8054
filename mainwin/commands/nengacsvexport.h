#pragma once

#include <QString>
#include <optional>

namespace store {
class Dataset;
class SqliteDb;
}

namespace mainwin {

struct NengaCsvExportSummary {
    QString filePath;       // the file written, with the suffix added when it had none
    int rows = 0;           // lines after the header
    int replacedCharacters = 0;
};

// Writes 「年賀状の記録」 of the shown addresses (one line per address and
// recorded year) to a CSV file, put in place only once complete, so a failure
// leaves any earlier file of that name as it was. Nothing when no address is
// shown. Throws StoreError, naming the file, when it cannot be written.
std::optional<NengaCsvExportSummary> exportNengaRecordToCsv(store::SqliteDb &db, const store::Dataset &addresses,
                                                            const QString &chosenFileName);

} // namespace mainwin
