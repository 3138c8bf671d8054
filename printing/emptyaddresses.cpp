#include "emptyaddresses.h"

#include "datasources.h"
#include "fieldexpression.h"
#include "reportfields.h"
#include "overloaded.h"

#include <algorithm>

namespace printing {

namespace {

std::vector<FieldRef> textReferences(const ReportObject &object)
{
    // Only the address lines and the postal code say which address a template
    // prints; the name block and a photo are the same for home and work.
    const QString text =
        std::visit(overloaded{
                       [](const OneOf<TextBox, PostalCodeBoxes> auto &o) { return o.text; },
                       [](const OneOf<Picture, Line, Rectangle, NameBlock> auto &) { return QString(); },
                   },
                   object);
    return fieldReferences(text);
}

bool namesField(const ReportObject &object, const QString &field)
{
    const std::vector<FieldRef> refs = textReferences(object);
    return std::any_of(refs.begin(), refs.end(), [&field](const FieldRef &ref) { return ref.field == field; });
}

} // namespace

AddressFields destinationFields(const ReportDefinition &definition)
{
    const AddressFields work{QStringLiteral("KaishaYubin"), QStringLiteral("KaishaJusho1")};
    for (const ReportObject &object : definition.objects) {
        if (namesField(object, work.postalCode) || namesField(object, work.line1))
            return work;
    }
    return AddressFields{QStringLiteral("YubinBango"), QStringLiteral("Jusho1")};
}

bool printsCards(const ReportDefinition &definition)
{
    const auto namesNenga = [](const ReportObject &object) {
        const std::vector<FieldRef> refs = textReferences(object);
        return std::any_of(refs.begin(), refs.end(), [](const FieldRef &ref) { return ref.source == kNengaSource; });
    };
    // A sheet headed with the season is a list as much as one whose lines show the record.
    return std::none_of(definition.objects.begin(), definition.objects.end(), namesNenga)
           && std::none_of(definition.sheetObjects.begin(), definition.sheetObjects.end(), namesNenga);
}

bool hasEmptyAddress(const ReportDataSource &source, const AddressFields &fields)
{
    return fieldText(source, fields.postalCode).trimmed().isEmpty() && fieldText(source, fields.line1).trimmed().isEmpty();
}

void leaveOut(PreparedReport &report, const std::vector<EmptyAddress> &empty)
{
    // From the back, so the earlier indexes still hold.
    for (auto it = empty.rbegin(); it != empty.rend(); ++it) {
        if (it->unit >= 0 && size_t(it->unit) < report.units.size())
            report.units.erase(report.units.begin() + it->unit);
    }
}

QString emptyAddressQuestion(size_t count)
{
    return QStringLiteral("宛先の住所が空の住所が %1 件あります。").arg(count);
}

} // namespace printing
