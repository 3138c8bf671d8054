#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace store {

// A condition on a table's rows that another table decides: a query of row
// ids, written by the store (never from outside text), with its values bound
// as parameters. Rows whose id the query yields pass (keep) or are left out.
struct RowIdCondition {
    enum class Kind { Keep, LeaveOut };
    Kind kind = Kind::Keep;
    QString idsSql;
    std::vector<QVariant> parameters;
    bool operator==(const RowIdCondition &) const = default;
};

} // namespace store
