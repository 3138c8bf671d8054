/*
 * Builds the two inputs of the address filter: a text on the address table's own columns, and the
 * row id conditions from nengaConditions(). applySelection() passes both in one setFilter() call.
 */
#include "recordselection.h"

#include "dataset.h"
#include "nengaselection.h"

#include <QStringList>

namespace store {

QString selectionFilterText(const Selection &selection)
{
    QStringList terms;
    if (selection.dispDataOnly)
        terms << QStringLiteral("([IsDispData] = True)");
    if (selection.insatuOnly)
        terms << QStringLiteral("([IsInsatu] = True)");
    switch (selection.destination) {
    case Destination::Jitaku:
        terms << QStringLiteral("([Sohusaki] = '自宅')");
        break;
    case Destination::Kinmusaki:
        terms << QStringLiteral("([Sohusaki] = '勤務先')");
        break;
    // Adds no term; with both flags off as well, the joined text is empty.
    case Destination::Humon:
        break;
    }
    return terms.join(QStringLiteral(" and "));
}

bool applySelection(Dataset &addresses, const Selection &selection)
{
    return addresses.setFilter(selectionFilterText(selection), true, nengaConditions(selection));
}

} // namespace store
