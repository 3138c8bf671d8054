#pragma once

#include "progresssink.h"

#include "prompter.h"

#include <QString>

namespace yorimichi {

struct ImportResult {
    int rows = 0;          // the file's records, each a row of the new table
    bool replaced = false; // false when the user chose to keep the old table
};

// Rebuilds the postal-code table ZipAddrs.db in tableDirectory from the postal
// service's KEN_ALL.CSV (CP932), one row per line in file order. The new table
// replaces the old one only when every line is stored; on any failure the old
// table stays as it was and a StoreError with a Japanese message says what
// failed. Lines of nothing but blanks are skipped; a line with fewer than nine
// fields fails the run. The progress sink gets position 0, then the line count
// as maximum, then one step per line. Returns the number of rows stored.
ImportResult importKenAll(const QString &tableDirectory, const QString &csvPath, ProgressSink &progress,
                          store::Prompter &prompter);

} // namespace yorimichi
