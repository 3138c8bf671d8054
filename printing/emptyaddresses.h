#pragma once

#include "preparedreport.h"

#include <QString>
#include <vector>

// Cards that would go out without an address: which address a template
// prints, and the runs' rows whose address of that kind is empty.
namespace printing {

class ReportDataSource;

// The two fields that make an address: its postal code and first line.
struct AddressFields {
    QString postalCode;
    QString line1;
    bool operator==(const AddressFields &) const = default;
};

// The workplace's fields when the template prints the workplace's postal
// code or first line, otherwise the home's.
AddressFields destinationFields(const ReportDefinition &definition);

// True when the row the source stands on has neither field filled.
bool hasEmptyAddress(const ReportDataSource &source, const AddressFields &fields);

// A prepared unit (a card or a label) whose address is empty.
struct EmptyAddress {
    int unit = 0;
    qint64 counter = 0;
};

// False for a template that prints the New Year record: it lists addresses
// on paper, and printing it sends nobody a card.
bool printsCards(const ReportDefinition &definition);

// The report without those units.
void leaveOut(PreparedReport &report, const std::vector<EmptyAddress> &empty);

// 「宛先の住所が空の住所が N 件あります。」
QString emptyAddressQuestion(size_t count);

} // namespace printing
