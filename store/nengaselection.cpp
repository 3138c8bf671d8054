/*
 * Turns the New Year part of a selection into subqueries on the address table's row ids. Mourning
 * gives a LeaveOut condition, so an address with no record for the season still passes; the two
 * reply choices give Keep conditions, which drop such an address.
 */
#include "nengaselection.h"

#include "nengalayout.h"
#include "recordselection.h"

namespace store {

namespace {

RowIdCondition addressesWhere(RowIdCondition::Kind kind, const char *marks, int nendo)
{
    // The same name serves as schema and table. marks goes into the SQL unquoted, so it must be
    // fixed text.
    const QString sql = QStringLiteral("SELECT \"MasterCounter\" FROM \"%1\".\"%1\" WHERE \"Nendo\" = ? AND %2")
                            .arg(nengaLayout().name, QLatin1StringView(marks));
    return {kind, sql, {QVariant(nendo)}};
}

} // namespace

std::vector<RowIdCondition> nengaConditions(const Selection &selection)
{
    std::vector<RowIdCondition> conditions;
    if (selection.nendo == 0)
        return conditions;
    using Kind = RowIdCondition::Kind;
    if (selection.excludeMourning)
        conditions.push_back(addressesWhere(Kind::LeaveOut, "\"Mochu\" = 1", selection.nendo));
    switch (selection.nengaCondition) {
    case NengaCondition::Any:
        break;
    case NengaCondition::ReplyNeeded:
        conditions.push_back(addressesWhere(Kind::Keep, "\"Jusin\" = 1 AND \"Sousin\" = 0", selection.nendo));
        break;
    case NengaCondition::SentNotReceived:
        conditions.push_back(addressesWhere(Kind::Keep, "\"Sousin\" = 1 AND \"Jusin\" = 0", selection.nendo));
        break;
    }
    return conditions;
}

} // namespace store
