/*
 * Describes the postal-code table as data, from which the table's SQL is built.
 */
#include "ziptablelayout.h"

namespace store {

const TableLayout &zipAddrsLayout()
{
    // Built on the first call and shared by later ones, so the reference stays good until the
    // program exits. It lists no upgrade steps, which makes its version 1.
    static const TableLayout layout{
        QStringLiteral("ZipAddrs"),
        {
            {QStringLiteral("Counter"), ColumnType::AutoInc},
            {QStringLiteral("ZipCode"), ColumnType::VarChar, 7},
            {QStringLiteral("Todohuken"), ColumnType::VarChar, 8},
            {QStringLiteral("Sikutyoson"), ColumnType::VarChar, 20},
            {QStringLiteral("Tyoiki"), ColumnType::VarChar, 40},
            {QStringLiteral("TodohukenKana"), ColumnType::VarChar, 8},
            {QStringLiteral("SikutyosonKana"), ColumnType::VarChar, 22},
            {QStringLiteral("TyoikiKana"), ColumnType::VarChar, 30},
        },
        QStringLiteral("Counter"),
        QStringLiteral("ZipCodeNdx"),
        QStringLiteral("ZipCode"),
    };
    return layout;
}

} // namespace store
