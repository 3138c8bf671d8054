#pragma once

#include "store/progress.h"

#include "store/prompter.h"

#include <QString>

namespace yorimichi {

struct ImportResult {
    int rows = 0;          // the file's records, each a row of the new table
    bool replaced = false; // false when the user chose to keep the old table
};

// Rebuilds the postal-code table ZipAddrs.db in tableDirectory from the postal
// service's KEN_ALL.CSV (CP932), one row per line in file order.
//
// Only a file that is KEN_ALL.CSV, whole, replaces the table: every line holds
// the 15 fields, the first a five-digit local-government code and the third a
// seven-digit postal code, in CP932 without NUL, and the file ends with a line
// break. Lines of nothing but blanks are skipped. Anything else, and any other
// failure, throws a StoreError with a Japanese message that names the line and
// what is wrong, and leaves the old table as it was. A well-formed file with
// fewer than 90 % of the old table's rows may be a download cut short: the
// prompter asks before it replaces the table.
//
// Temporary files that killed runs left in the directory are removed first.
// The progress starts at 0, gets the line count as its total, then one step
// per line; a watcher that asks to stop ends the run with 「中止しました。」. The file is read a block at a time, never whole.
ImportResult importKenAll(const QString &tableDirectory, const QString &csvPath, store::Progress &progress,
                          store::Prompter &prompter);

// The same from the KEN_ALL.CSV inside the postal service's zip, which is
// unpacked into memory first with unpackKenAll()'s checks and limit.
ImportResult importKenAllZip(const QString &tableDirectory, const QString &zipPath, store::Progress &progress,
                             store::Prompter &prompter);

} // namespace yorimichi
