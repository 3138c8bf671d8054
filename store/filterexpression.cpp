/*
 * Turns a filter condition written as text, such as "[IsDispData] = True", into an SQL condition
 * with a ? for each value, the values to bind and the indexes of the columns compared. The parser
 * descends recursively over one shared position: a conjunction joins comparisons with "and", and
 * brackets hold a further conjunction. Column names are looked up in the table's layout and
 * written as spelled there, and values go to the parameters, so nothing of the text is copied into
 * the SQL. Whatever does not fit ends in a StoreError.
 */
#include "filterexpression.h"

#include "storeerror.h"
#include "tablelayout.h"

namespace store {

namespace {

// Far more brackets than any condition needs, and few enough that the
// recursion stays a small part of any thread's stack.
constexpr int kDeepestBrackets = 100;

// One parser serves one text, because run moves the collected values and columns out. Text and
// layout are held by reference and must outlive it.
class FilterParser {
public:
    FilterParser(const QString &text, const TableLayout &layout) : m_text(text), m_layout(layout) {}

    FilterExpression::Parts run()
    {
        skipBlanks();
        // Blank text is no condition: SQL, values and columns all stay empty.
        if (atEnd())
            return {};
        QString sql = conjunction();
        skipBlanks();
        // An "or" is refused here, or as a missing ")" inside brackets, since only "and" continues
        // a conjunction.
        if (!atEnd())
            fail(QStringLiteral("余分な文字があります"));
        return {sql, std::move(m_parameters), std::move(m_columns)};
    }

private:
    QString conjunction()
    {
        QString sql = primary();
        while (true) {
            skipBlanks();
            const qsizetype save = m_pos;
            if (!takeWord(QStringLiteral("and"))) {
                m_pos = save;
                return sql;
            }
            sql += QStringLiteral(" AND ") + primary();
        }
    }

    QString primary()
    {
        skipBlanks();
        if (take(u'(')) {
            // Counts the brackets open at this point: the 101st nested one fails, while pairs side
            // by side do not add up.
            if (++m_depth > kDeepestBrackets)
                fail(QStringLiteral("括弧が深すぎます"));
            QString inner = conjunction();
            --m_depth;
            skipBlanks();
            if (!take(u')'))
                fail(QStringLiteral("「)」がありません"));
            return u'(' + inner + u')';
        }
        return comparison();
    }

    QString comparison()
    {
        if (!take(u'['))
            fail(QStringLiteral("「[列名]」か「(」が必要です"));
        const qsizetype start = m_pos;
        while (!atEnd() && peek() != u']')
            ++m_pos;
        if (atEnd())
            fail(QStringLiteral("「]」がありません"));
        const QString name = m_text.mid(start, m_pos - start).trimmed();
        ++m_pos;
        const int index = m_layout.columnIndex(name);
        if (index < 0)
            fail(QStringLiteral("列「%1」はありません").arg(name));
        const Column &column = m_layout.columns[size_t(index)];
        // Pushed in step with the value below, so entry n of both lists belongs to the nth ?. A
        // column compared twice is listed twice.
        m_columns.push_back(index);
        skipBlanks();
        if (!take(u'='))
            fail(QStringLiteral("「=」が必要です"));
        skipBlanks();
        m_parameters.push_back(literal(column));
        return QStringLiteral("\"%1\" = ?").arg(column.name);
    }

    QVariant literal(const Column &column)
    {
        const bool isText = column.type == ColumnType::VarChar || column.type == ColumnType::Memo;
        const bool isBoolean = column.type == ColumnType::Boolean;
        const bool isNumber = column.type == ColumnType::Integer || column.type == ColumnType::AutoInc;
        if (!atEnd() && peek() == u'\'') {
            if (!isText)
                fail(QStringLiteral("列「%1」は文字列と比べられません").arg(column.name));
            return quoted();
        }
        const qsizetype start = m_pos;
        if (isBoolean) {
            if (takeWord(QStringLiteral("true")))
                return true;
            if (takeWord(QStringLiteral("false")))
                return false;
        } else if (isNumber) {
            if (!atEnd() && peek() == u'-')
                ++m_pos;
            while (!atEnd() && peek().isDigit() && peek().unicode() < 0x80)
                ++m_pos;
            // Stays false for a lone "-" or a number beyond 64 bits. "12abc" gives 12 and leaves
            // "abc" for the callers to refuse.
            bool ok = false;
            const qlonglong value = m_text.mid(start, m_pos - start).toLongLong(&ok);
            if (ok)
                return value;
        }
        // Back to the value's first character, so the error's position points there and not past
        // the digits.
        m_pos = start;
        fail(QStringLiteral("列「%1」と比べる値が正しくありません").arg(column.name));
    }

    QString quoted()
    {
        ++m_pos; // opening quote
        QString value;
        // A doubled quote stands for one: 'O''Hara' gives O'Hara, and '' alone gives an empty
        // string.
        while (!atEnd()) {
            const QChar c = m_text[m_pos++];
            if (c == u'\'') {
                if (!atEnd() && peek() == u'\'') {
                    value += u'\'';
                    ++m_pos;
                    continue;
                }
                return value;
            }
            value += c;
        }
        fail(QStringLiteral("「'」が閉じていません"));
    }

    bool takeWord(const QString &word)
    {
        const qsizetype end = m_pos + word.size();
        if (end > m_text.size() || m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // The word must end here: "Trueish" is not True, but "and[" is accepted.
        if (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
            return false;
        m_pos = end;
        return true;
    }

    bool take(QChar c)
    {
        if (atEnd() || peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    void skipBlanks()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return m_text[m_pos]; }

    // Reports the current position counted from 1. Being noreturn, it lets literal and quoted end
    // on this call without a value.
    [[noreturn]] void fail(const QString &what) const
    {
        throw StoreError(QStringLiteral("絞り込みの条件が正しくありません: %1（%2 文字目）: %3")
                             .arg(what)
                             .arg(m_pos + 1)
                             .arg(m_text));
    }

    const QString &m_text;
    const TableLayout &m_layout;
    qsizetype m_pos = 0;
    int m_depth = 0;
    std::vector<QVariant> m_parameters;
    std::vector<int> m_columns;
};

} // namespace

FilterExpression FilterExpression::parse(const QString &text, const TableLayout &layout)
{
    Parts parts = FilterParser(text, layout).run();
    FilterExpression expression;
    expression.m_sql = std::move(parts.sql);
    expression.m_parameters = std::move(parts.parameters);
    expression.m_columns = std::move(parts.columns);
    return expression;
}

} // namespace store
