/*
 * Feeds filter texts to the parser together with the address layout and checks both outcomes.
 * Accepted texts must become SQL with placeholders plus a matching list of typed values; rejected
 * ones must throw a StoreError whose message starts with a fixed Japanese phrase. Each table entry
 * runs as its own test through a parameterised fixture.
 */
#include "store/addresslayouts.h"
#include "store/filterexpression.h"
#include "store/storeerror.h"

#include <gtest/gtest.h>

using namespace store;

// Values never appear in sql; each ? there takes the entry of parameters at the same position.
struct AcceptedFilter {
    QString text;
    QString sql;
    QVariantList parameters;
};

// text inside depth pairs of round brackets.
QString nested(int depth, const QString &text)
{
    // For depth 2 and text x this gives ((x)).
    return QString(depth, u'(') + text + QString(depth, u')');
}

class FilterAccepts : public ::testing::TestWithParam<AcceptedFilter> {};

TEST_P(FilterAccepts, BecomesParameterisedSql)
{
    const FilterExpression e = FilterExpression::parse(GetParam().text, jushoLayout());
    EXPECT_EQ(e.sql(), GetParam().sql);
    // Copied into a QVariantList so that both sides compare as the same type, element by element
    // and in order.
    QVariantList parameters(e.parameters().begin(), e.parameters().end());
    EXPECT_EQ(parameters, GetParam().parameters);
}

// Column names come out as the layout spells them: [isinsatu] becomes "IsInsatu". Doubled quotes
// are undone in the value, so 'O''Brien' is bound as O'Brien, and -3 is bound as a 64-bit integer.
// An empty filter gives empty SQL and no values. The last entry fixes 32 nested brackets as a
// depth that must still be accepted.
INSTANTIATE_TEST_SUITE_P(
    SelectionForms, FilterAccepts,
    ::testing::Values(
        AcceptedFilter{QString(), QString(), {}},
        AcceptedFilter{QStringLiteral("[IsDispData] = True"), QStringLiteral("\"IsDispData\" = ?"), {true}},
        AcceptedFilter{QStringLiteral("([IsInsatu] = True)"), QStringLiteral("(\"IsInsatu\" = ?)"), {true}},
        AcceptedFilter{QStringLiteral("([IsDispData] = True) and ([IsInsatu] = True)"),
                       QStringLiteral("(\"IsDispData\" = ?) AND (\"IsInsatu\" = ?)"), {true, true}},
        AcceptedFilter{QStringLiteral("([IsDispData] = True) and ([Sohusaki] = '自宅')"),
                       QStringLiteral("(\"IsDispData\" = ?) AND (\"Sohusaki\" = ?)"), {true, QStringLiteral("自宅")}},
        AcceptedFilter{QStringLiteral("([Sohusaki] = '勤務先')"), QStringLiteral("(\"Sohusaki\" = ?)"),
                       {QStringLiteral("勤務先")}},
        // Quotes double inside a string, keywords in any case, nested brackets.
        AcceptedFilter{QStringLiteral("(([Simei] = 'O''Brien') AND ([isinsatu] = false))"),
                       QStringLiteral("((\"Simei\" = ?) AND (\"IsInsatu\" = ?))"), {QStringLiteral("O'Brien"), false}},
        AcceptedFilter{QStringLiteral("[Renban] = -3"), QStringLiteral("\"Renban\" = ?"), {qlonglong(-3)}},
        AcceptedFilter{nested(32, QStringLiteral("[IsInsatu] = True")), nested(32, QStringLiteral("\"IsInsatu\" = ?")),
                       {true}}));

class FilterRejects : public ::testing::TestWithParam<QString> {};

TEST_P(FilterRejects, WithAClearError)
{
    try {
        FilterExpression::parse(GetParam(), jushoLayout());
        // Reached only when parse returns normally, so a text that is accepted by mistake fails
        // here.
        FAIL() << "accepted: " << GetParam().toStdString();
    } catch (const StoreError &e) {
        // Only the start is compared, which leaves the rest of the message free to describe the
        // particular error. An exception of another type is not caught here and fails the test as
        // well.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("絞り込みの条件が正しくありません"))) << e.message().toStdString();
    }
}

// Each text must be refused as a whole: a valid condition followed by ; or a dangling "and" is not
// accepted up to that point. The last two entries must end in an ordinary error and not a stack
// overflow, one with balanced brackets and one with 100,000 that are never closed.
INSTANTIATE_TEST_SUITE_P(Malformed, FilterRejects,
                         ::testing::Values(QStringLiteral("[Nothing] = True"),          // unknown column
                                           QStringLiteral("[IsDispData] = 'x'"),         // string for a boolean
                                           QStringLiteral("[Sohusaki] = True"),          // boolean for a text
                                           QStringLiteral("[Sohusaki] = '自宅"),         // unclosed string
                                           QStringLiteral("([IsDispData] = True"),       // unclosed bracket
                                           QStringLiteral("[IsDispData] = True or [IsInsatu] = True"),
                                           QStringLiteral("[IsDispData] <> True"),
                                           QStringLiteral("[Sohusaki] = '' ; DROP TABLE Jusho"),
                                           QStringLiteral("IsDispData = True"),
                                           QStringLiteral("[IsDispData] = True and"),
                                           // Deeper than any condition needs; each level takes stack.
                                           nested(3000, QStringLiteral("[IsDispData] = True")),
                                           QString(100'000, u'(')));
