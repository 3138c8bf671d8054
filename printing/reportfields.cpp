#include "reportfields.h"

#include "addresslayouts.h"

namespace printing {

QStringList dataSourceNames()
{
    return {kCurrentRecordSource, kShownRecordsSource, kPhotoSource};
}

const store::TableLayout *layoutOfSource(const QString &source)
{
    if (source == kCurrentRecordSource || source == kShownRecordsSource)
        return &store::jushoLayout();
    if (source == kPhotoSource)
        return &store::gazouLayout();
    return nullptr;
}

} // namespace printing
