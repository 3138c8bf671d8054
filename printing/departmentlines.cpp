/*
 * Closes the gap an empty first department line would leave. departmentBoxes() finds the indices
 * of the two boxes in the definition, and closeUpDepartmentLines() applies them to a page's
 * resolved objects, which must keep the same order.
 */
#include "departmentlines.h"

#include "fieldexpression.h"

namespace printing {

namespace {

// The index of the text box that prints just this field, or -1.
int boxPrinting(const std::vector<ReportObject> &definition, const QString &field)
{
    for (size_t i = 0; i < definition.size(); ++i) {
        const auto *box = std::get_if<TextBox>(&definition[i]);
        if (!box)
            continue;
        const std::vector<FieldRef> refs = fieldReferences(box->text);
        // The expression is rebuilt from the one reference found and compared with the whole text,
        // so a box with anything beside the field, outer spaces apart, doesn't count.
        if (refs.size() == 1 && refs.front().field == field
            && box->text.trimmed() == fieldExpression(refs.front().source, field))
            return int(i);
    }
    return -1;
}

} // namespace

DepartmentBoxes departmentBoxes(const std::vector<ReportObject> &definition)
{
    return {boxPrinting(definition, QStringLiteral("Busho1")), boxPrinting(definition, QStringLiteral("Busho2"))};
}

void closeUpDepartmentLines(std::vector<ReportObject> &resolved, const DepartmentBoxes &boxes)
{
    const int first = boxes.first;
    const int second = boxes.second;
    if (first < 0 || second < 0 || size_t(std::max(first, second)) >= resolved.size())
        return;
    auto *upper = std::get_if<TextBox>(&resolved[size_t(first)]);
    auto *lower = std::get_if<TextBox>(&resolved[size_t(second)]);
    // "" above "Sales" ends as "Sales" above ""; a filled first line or two blank ones stay
    // untouched.
    if (!upper || !lower || !upper->text.trimmed().isEmpty() || lower->text.trimmed().isEmpty())
        return;
    upper->text = lower->text;
    lower->text.clear();
}

} // namespace printing
