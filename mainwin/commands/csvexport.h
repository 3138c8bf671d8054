#pragma once

#include <QString>
#include <optional>

namespace store {
class Dataset;
class Progress;
}

namespace mainwin {

struct CsvExportSummary {
    QString filePath;       // the file written, with the suffix added when it had none
    int replacedCharacters; // characters CP932 cannot encode, written as "?"
    bool cancelled = false; // the user stopped it: no file was written
};

// The chosen name, with ".csv" appended when it has no suffix.
QString csvFileNameWithSuffix(const QString &chosenFileName);

// Writes every shown record of the address table, in display order, to a CSV
// file: CP932, CRLF line ends, a header of the columns' display labels, then
// one line per record with all 35 values quoted (a quote inside doubled).
// The file is put in place only once complete, so a failure leaves any
// earlier file of that name as it was.
//
// Moves to the first shown record first; nothing when that is refused (the
// row rule has told the user why) or no record is shown. Afterwards the last
// shown record is current. Throws StoreError, naming the file, when it cannot
// be written.
//
// progress, when given, hears of the records written; when it asks to stop,
// the export ends without touching the file (an earlier one stays as it was)
// and the first shown record stays current.
std::optional<CsvExportSummary> exportShownRecordsToCsv(store::Dataset &addresses, const QString &chosenFileName,
                                                        store::Progress *progress = nullptr);

// What the window says once the file is written.
QString csvCompletionMessage(int replacedCharacters);

} // namespace mainwin
