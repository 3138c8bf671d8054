/*
 * Lists the data sources a report can name and finds the table layout of each. Both address
 * sources share one layout.
 */
#include "reportfields.h"

#include "store/addresslayouts.h"
#include "nengasource.h"
#include "sendersource.h"

namespace printing {

QStringList dataSourceNames()
{
    return {kCurrentRecordSource, kShownRecordsSource, kPhotoSource, kSenderSource, kNengaSource};
}

const store::TableLayout *layoutOfSource(const QString &source)
{
    if (source == kCurrentRecordSource || source == kShownRecordsSource)
        return &store::jushoLayout();
    if (source == kPhotoSource)
        return &store::gazouLayout();
    if (source == kSenderSource)
        return &senderLayout();
    if (source == kNengaSource)
        return &nengaSourceLayout();
    // A name outside dataSourceNames gives null, so callers must check before using the layout.
    return nullptr;
}

} // namespace printing
