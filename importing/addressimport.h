#pragma once

#include "importrecord.h"
#include "importsource.h"

#include <QString>
#include <optional>
#include <vector>

namespace store {
class Progress;
class TDtmJushoroku;
}

namespace importing {

// What happens to an address that looks like one the book holds already (the
// same name and postal code, or the same reading and telephone).
enum class DuplicatePolicy { Skip, AddAnyway, UpdateExisting };

struct ImportOptions {
    DuplicatePolicy duplicates = DuplicatePolicy::Skip;
    // Photos wider than this are stored at this width (the image-size dialog's).
    int photoWidth = 1024;
    // Rows the preview keeps.
    int previewRows = 200;
};

struct ImportCounts {
    int read = 0;              // addresses in the file
    int added = 0;
    int updated = 0;
    int duplicatesSkipped = 0;
    int namesMissing = 0;      // refused: no name
    int recordsCut = 0;        // addresses with a value cut to its field's size
    int extraJointNames = 0;   // joint names beyond the first, written into 備考
    int photosAdded = 0;
    int photosLeftOut = 0;     // not a JPEG, or damaged: the address came without it

    bool operator==(const ImportCounts &) const = default;
};

// One address of the preview, as it will be stored, and what the import does with it.
struct PreviewRow {
    enum class Action { Add, Update, SkipDuplicate, RefuseNoName };
    ImportRecord record;
    Action action = Action::Add;
    std::optional<qint64> duplicateOf; // the Counter of the address it matches
    bool photoLeftOut = false;
};

struct ImportPreview {
    std::vector<PreviewRow> rows; // the first options.previewRows
    ImportCounts counts;          // of the whole file
};

struct ImportResult {
    ImportCounts counts;
    bool cancelled = false; // nothing was written
};

// Reads the whole file as the import would, writing nothing: the first rows
// and the counts. progress may be null; a stop gives the counts so far.
// Throws ImportError on malformed input, StoreError when the book cannot be read.
ImportPreview previewImport(store::TDtmJushoroku &book, const ImportSource &source, const ImportOptions &options,
                            store::Progress *progress = nullptr);

// Imports the file into the book in one transaction: a stop, a malformed
// record anywhere or a failure of the database leaves the book exactly as it
// was. A book opened for reading only, or whose open record cannot be
// stored first, refuses before reading. Throws ImportError (the read-only
// message among them) and StoreError.
ImportResult runImport(store::TDtmJushoroku &book, const ImportSource &source, const ImportOptions &options,
                       store::Progress *progress = nullptr);

// 「N 件を読み込みました（M 件は重複のため省略、K 件は氏名がないため省略）。」 and,
// on lines of their own, what else the user should know.
QString importSummary(const ImportCounts &counts);

} // namespace importing
