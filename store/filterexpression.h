#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace store {

struct TableLayout;

// A table filter in the form the selection bar writes it:
//   ([IsDispData] = True) and ([Sohusaki] = '自宅')
// a bracketed column, "=", True, False, a number or a single-quoted string
// ('' inside stands for one quote), round brackets and "and". It becomes a
// parameterised SQL condition; the text never reaches SQL itself.
class FilterExpression {
public:
    FilterExpression() = default;

    // Throws StoreError naming the problem and its position.
    static FilterExpression parse(const QString &text, const TableLayout &layout);

    bool isEmpty() const { return m_sql.isEmpty(); }
    const QString &sql() const { return m_sql; }
    const std::vector<QVariant> &parameters() const { return m_parameters; }
    // Positions in the layout of the columns the condition tests.
    const std::vector<int> &columns() const { return m_columns; }

    struct Parts {
        QString sql;
        std::vector<QVariant> parameters;
        std::vector<int> columns;
    };

private:
    QString m_sql;
    std::vector<QVariant> m_parameters;
    std::vector<int> m_columns;
};

} // namespace store
