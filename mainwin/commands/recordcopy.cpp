#include "recordcopy.h"

#include "mainwin/addressfields.h"
#include "store/dataset.h"

#include <QVariant>
#include <array>

namespace mainwin {

namespace {

constexpr std::size_t copiedFieldCount()
{
    std::size_t count = 0;
    for (const AddressField &field : kAddressFields)
        count += field.copy == RecordCopy::Skipped ? 0 : 1;
    return count;
}

// The copied fields' places in kAddressFields, in the order they are read
// and written back.
constexpr auto kCopiedFields = [] {
    std::array<std::size_t, copiedFieldCount()> fields{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < kAddressFieldCount; ++i) {
        if (kAddressFields[i].copy != RecordCopy::Skipped)
            fields[next++] = i;
    }
    return fields;
}();

QStringView columnOf(std::size_t field)
{
    const std::u16string_view column = kAddressFields[field].column;
    return QStringView(column.data(), qsizetype(column.size()));
}

// The copy buffer: the current record's values of the copied columns.
struct TCurrentRec {
    std::array<QVariant, kCopiedFields.size()> values;
};

TCurrentRec readCurrentRec(const store::Dataset &addresses)
{
    TCurrentRec rec;
    for (size_t i = 0; i < kCopiedFields.size(); ++i)
        rec.values[i] = addresses.value(columnOf(kCopiedFields[i]));
    return rec;
}

void writeBack(store::Dataset &addresses, std::size_t field, const QVariant &value)
{
    const QStringView column = columnOf(field);
    switch (kAddressFields[field].copy) {
    case RecordCopy::Skipped:
        return;
    case RecordCopy::Value:
        addresses.setValue(column, value);
        return;
    case RecordCopy::ValueMarkedAsCopy:
        addresses.setText(column, value.toString() + QStringLiteral(" (コピー)"));
        return;
    case RecordCopy::ValueUnlessEmpty:
        if (!value.isNull())
            addresses.setValue(column, value);
        return;
    }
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
    for (size_t i = 0; i < kCopiedFields.size(); ++i)
        writeBack(addresses, kCopiedFields[i], rec.values[i]);
    return true;
}

} // namespace mainwin
