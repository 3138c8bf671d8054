/*
 * Converts the two lines of a home or work address between character widths or digit styles. The
 * conversion picks one or two text functions, the side picks the columns, and each function's
 * result goes through the dataset field before the next one reads it. The postal code is not
 * touched.
 */
#include "addressconversion.h"

#include "store/dataset.h"
#include "hanzenmark.h"


namespace texttools {

namespace {

using Step = QString (*)(const QString &);

struct Steps {
    Step first;
    Step second; // may be null
};

Steps stepsOf(AddressConversion conversion)
{
    switch (conversion) {
    case AddressConversion::HanToZen:
        return {HanEisuToZen, HanKanaToZen};
    case AddressConversion::ZenToHan:
        return {ZenEisuToHan, ZenKanaToHan};
    case AddressConversion::ZenToKan:
        return {SujiToKansuji, nullptr};
    case AddressConversion::KanToHan:
        return {KansujiToSuji, nullptr};
    }
    // Reached only by a value outside the enum; with both steps null the lines stay as they are.
    return {nullptr, nullptr};
}

void convertField(store::Dataset &addresses, QStringView column, const Steps &steps)
{
    for (Step step : {steps.first, steps.second}) {
        // Reads the field afresh for each step: with HanToZen, 3Fｱ is stored as ３Ｆｱ and then as
        // ３Ｆア.
        if (step)
            addresses.setText(column, step(addresses.text(column)));
    }
}

} // namespace

bool convertAddressLines(store::Dataset &addresses, AddressSide side, AddressConversion conversion)
{
    if (!addresses.edit())
        return false;
    const Steps steps = stepsOf(conversion);
    const AddressLineColumns columns = addressLineColumns(side);
    convertField(addresses, columns.line1, steps);
    convertField(addresses, columns.line2, steps);
    return true;
}

} // namespace texttools
