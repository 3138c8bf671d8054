#include "nengacsvexport.h"

#include "csvexport.h"
#include "store/dataset.h"
#include "store/nengacsv.h"
#include "store/storeerror.h"

#include <QSaveFile>

namespace mainwin {

std::optional<NengaCsvExportSummary> exportNengaRecordToCsv(store::SqliteDb &db, const store::Dataset &addresses,
                                                            const QString &chosenFileName)
{
    if (addresses.recordCount() == 0)
        return std::nullopt;
    const store::NengaCsv csv = store::nengaRecordCsv(db, addresses);
    const QString path = csvFileNameWithSuffix(chosenFileName);
    // Unless committed, the temporary file goes and the target stays untouched.
    QSaveFile file(path);
    // QSaveFile::commit() does not notice a short write of its buffer's last
    // part (a full disk), so that is flushed and checked first.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv.bytes) != csv.bytes.size() || !file.flush() ||
        !file.commit()) {
        throw store::StoreError(
            QStringLiteral("CSVファイル「%1」へ書き込めませんでした。\n%2").arg(path, file.errorString()));
    }
    return NengaCsvExportSummary{path, csv.rows, csv.replaced};
}

} // namespace mainwin
