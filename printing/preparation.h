#pragma once

#include "emptyaddresses.h"
#include "preparedreport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace printing {

class DataSourceSet;

struct PrepareOptions {
    // Steps through this source instead of the definition's own (the batch
    // command's choice of one record or all shown).
    QString mainSourceOverride;
    // Called as rows are done; false cancels.
    std::function<bool(int done, int total)> progress;
    // Where picture files named by the template are looked for.
    QString templateFolder;
    // Notes the rows of the main source whose address of this kind is empty.
    std::optional<AddressFields> noteEmptyAddresses;
};

struct PrepareResult {
    enum class Outcome { Done, Refused, Cancelled };
    Outcome outcome = Outcome::Done;
    PreparedReport report;
    // In the order of the units, when asked for.
    std::vector<EmptyAddress> emptyAddresses;
    // Pictures left out, each said once: a picture file that is missing, is
    // no regular file or is too large, a picture whose size is beyond the limit.
    QStringList warnings;
};

// Produces the definition's page once for every row of its main data source,
// or once when it has none. A pending edit of the stepped table is stored
// first; when the record rules refuse, nothing is prepared.
PrepareResult prepareReport(const ReportDefinition &definition, DataSourceSet &sources, const PrepareOptions &options = {});

// One object with its fields read where the sources stand now, without a
// run: nothing is stored and no cursor moves (the designer's view of the
// current record).
ReportObject resolvedObject(const ReportObject &object, DataSourceSet &sources, const QString &templateFolder);

// Digits of a postal code, full-width ones made half-width; the rest left out.
QString postalDigits(const QString &text);

} // namespace printing
