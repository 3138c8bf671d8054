#include "reportfields.h"

#include "store/addresslayouts.h"
#include "sendersource.h"

namespace printing {

QStringList dataSourceNames()
{
    return {kCurrentRecordSource, kShownRecordsSource, kPhotoSource, kSenderSource};
}

const store::TableLayout *layoutOfSource(const QString &source)
{
    if (source == kCurrentRecordSource || source == kShownRecordsSource)
        return &store::jushoLayout();
    if (source == kPhotoSource)
        return &store::gazouLayout();
    if (source == kSenderSource)
        return &senderLayout();
    return nullptr;
}

} // namespace printing
