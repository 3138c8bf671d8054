/*
 * Saves the New Year record as CSV: the store builds the whole content, CsvFile puts it in place,
 * and the row and replacement counts go back to the caller.
 */
#include "nengacsvexport.h"

#include "csvexport.h"
#include "csvfile.h"
#include "store/dataset.h"
#include "store/nengacsv.h"

namespace mainwin {

std::optional<NengaCsvExportSummary> exportNengaRecordToCsv(store::SqliteDb &db, const store::Dataset &addresses,
                                                            const QString &chosenFileName)
{
    if (addresses.recordCount() == 0)
        return std::nullopt;
    // Built before the file is opened, so a failure here leaves no temporary file.
    const store::NengaCsv csv = store::nengaRecordCsv(db, addresses);
    const QString path = csvFileNameWithSuffix(chosenFileName);
    CsvFile file(path);
    file.write(csv.bytes);
    file.commit();
    return NengaCsvExportSummary{path, csv.rows, csv.replaced};
}

} // namespace mainwin
