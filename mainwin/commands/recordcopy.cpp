#include "recordcopy.h"

#include "store/dataset.h"

#include <QVariant>
#include <array>

namespace mainwin {

namespace {

// The copy buffer's columns, in the order they are read and written back.
constexpr std::array<QStringView, 27> kCopiedColumns{
    u"IsDispData",      u"Simei",        u"Hurigana",       u"SimeiKeisho",     u"Renmei",
    u"RenmeiKeisho",    u"YubinBango",   u"Jusho1",         u"Jusho2",          u"TelNumber",
    u"KeitaiNumber",    u"FaxNumber",    u"EMail",          u"Kaishamei",       u"KaishaHurigana",
    u"Busho1",          u"Busho2",       u"Yakushokumei",   u"KaishaYubin",     u"KaishaJusho1",
    u"KaishaJusho2",    u"KaishaTelNumber", u"KaishaFaxNumber", u"IsInsatu",    u"Sohusaki",
    u"Tanjobi",         u"Bikou",
};

// The copy buffer: the current record's values of the copied columns.
struct TCurrentRec {
    std::array<QVariant, kCopiedColumns.size()> values;
};

TCurrentRec readCurrentRec(const store::Dataset &addresses)
{
    TCurrentRec rec;
    for (size_t i = 0; i < kCopiedColumns.size(); ++i)
        rec.values[i] = addresses.value(kCopiedColumns[i]);
    return rec;
}

} // namespace

bool copyCurrentRecord(store::Dataset &addresses)
{
    if (addresses.recordCount() == 0)
        return false;
    const TCurrentRec rec = readCurrentRec(addresses);
    // Begins after storing a pending edit of the current record; the new-record
    // rule fills in destination, creation date and marks before the copy does.
    if (!addresses.insert())
        return false;
    for (size_t i = 0; i < kCopiedColumns.size(); ++i) {
        const QStringView column = kCopiedColumns[i];
        const QVariant &value = rec.values[i];
        if (column == u"Simei")
            addresses.setText(column, value.toString() + QStringLiteral(" (コピー)"));
        else if (column == u"Tanjobi" && value.isNull())
            continue; // an empty birthday stays empty
        else
            addresses.setValue(column, value);
    }
    return true;
}

} // namespace mainwin
