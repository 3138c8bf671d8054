/*
 * Checks field expressions, a source and a quoted field in brackets, three ways: resolved within a
 * text, listed from a text, and built from two names. Resolving goes through a callback, here one
 * that echoes what it was asked for, so no data source is needed.
 */
#include "printing/fieldexpression.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

// Puts both halves of the reference into the result, so a wrong source, a wrong field or a
// misplaced replacement shows in the compared string.
QString lookup(const FieldRef &ref)
{
    return QStringLiteral("<%1:%2>").arg(ref.source, ref.field);
}

} // namespace

TEST(FieldExpression, ResolvesFieldsAmongLiteralText)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"[frxDBDataset1.\"Jusho1\"]", "<frxDBDataset1:Jusho1>"},
        {"[frxDBDataset1.\"Simei\"]   [frxDBDataset1.\"SimeiKeisho\"]",
         "<frxDBDataset1:Simei>   <frxDBDataset1:SimeiKeisho>"},
        {"〒[frxDBDatasetAll.\"YubinBango\"]様", "〒<frxDBDatasetAll:YubinBango>様"},
        {"[ frxDBDataset1 . \"Jusho1\" ]", "<frxDBDataset1:Jusho1>"},
        // Brackets that are no field expression stay as they are.
        {"[注] [abc] [1.\"x\"] [a.\"\"] [a.\"b\" [a.b]", "[注] [abc] [1.\"x\"] [a.\"\"] [a.\"b\" [a.b]"},
        {"[[frxDBDataset1.\"Renmei\"]]", "[<frxDBDataset1:Renmei>]"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveFields(QString::fromUtf8(c.text), lookup), QString::fromUtf8(c.expected)) << c.text;
}

TEST(FieldExpression, ListsTheFieldsItNames)
{
    const auto refs = fieldReferences(QStringLiteral("[frxDBDataset1.\"Busho1\"]　[frxDBDatasetGazou.\"Gazou\"]"));
    // The full-width space between the expressions is literal text and gives no reference. The
    // assertion ends the test before the indexing below could run past a shorter list.
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0], (FieldRef{QStringLiteral("frxDBDataset1"), QStringLiteral("Busho1")}));
    EXPECT_EQ(refs[1], (FieldRef{QStringLiteral("frxDBDatasetGazou"), QStringLiteral("Gazou")}));
    EXPECT_EQ(fieldExpression(QStringLiteral("frxDBDatasetAll"), QStringLiteral("Jusho2")),
              QStringLiteral("[frxDBDatasetAll.\"Jusho2\"]"));
}
