/*
 * Finds field expressions of the form [Source."Field"] in a text, to list or replace them. scan()
 * tries matchAt() at the brackets it meets and hands literal stretches and fields to its callbacks
 * in text order; fieldReferences() keeps just the fields, while resolveFields() joins the literals
 * with the looked-up values.
 */
#include "fieldexpression.h"

#include <optional>

namespace printing {

namespace {

bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

void skipBlanks(const QString &text, qsizetype &i)
{
    while (i < text.size() && text[i] == u' ')
        ++i;
}

// A field expression starting at the bracket at `start`: the field and the
// position after the closing bracket.
std::optional<std::pair<FieldRef, qsizetype>> matchAt(const QString &text, qsizetype start)
{
    // Blanks may stand between the parts, but not inside the source name; those between the quotes
    // belong to the field.
    qsizetype i = start + 1;
    skipBlanks(text, i);
    const qsizetype nameBegin = i;
    if (i >= text.size() || !isNameStart(text[i]))
        return std::nullopt;
    while (i < text.size() && isNameChar(text[i]))
        ++i;
    const QString source = text.mid(nameBegin, i - nameBegin);
    skipBlanks(text, i);
    if (i >= text.size() || text[i] != u'.')
        return std::nullopt;
    ++i;
    skipBlanks(text, i);
    if (i >= text.size() || text[i] != u'"')
        return std::nullopt;
    const qsizetype fieldBegin = ++i;
    // A closing bracket stops the search too, so a missing quote cannot swallow the text up to a
    // later expression. A field name therefore cannot contain one.
    while (i < text.size() && text[i] != u'"' && text[i] != u']')
        ++i;
    if (i >= text.size() || text[i] != u'"' || i == fieldBegin)
        return std::nullopt;
    const QString field = text.mid(fieldBegin, i - fieldBegin);
    ++i;
    skipBlanks(text, i);
    if (i >= text.size() || text[i] != u']')
        return std::nullopt;
    return std::make_pair(FieldRef{source, field}, i + 1);
}

template <typename OnLiteral, typename OnField>
void scan(const QString &text, OnLiteral onLiteral, OnField onField)
{
    qsizetype literalBegin = 0;
    qsizetype i = 0;
    while ((i = text.indexOf(u'[', i)) >= 0) {
        const auto match = matchAt(text, i);
        if (!match) {
            // Just this bracket is passed over and stays literal, so in [[A."b"] the second
            // bracket still starts a match.
            ++i;
            continue;
        }
        onLiteral(QStringView(text).mid(literalBegin, i - literalBegin));
        onField(match->first);
        i = literalBegin = match->second;
    }
    onLiteral(QStringView(text).mid(literalBegin));
}

} // namespace

QString fieldExpression(const QString &source, const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(source, field);
}

std::vector<FieldRef> fieldReferences(const QString &text)
{
    std::vector<FieldRef> refs;
    scan(text, [](QStringView) {}, [&refs](const FieldRef &ref) { refs.push_back(ref); });
    return refs;
}

QString resolveFields(const QString &text, const std::function<QString(const FieldRef &)> &lookup)
{
    if (!text.contains(u'['))
        return text;
    QString out;
    out.reserve(text.size());
    // Looked-up text goes straight to the output and is not scanned again, so an expression inside
    // a value stays as it is.
    scan(text, [&out](QStringView literal) { out += literal; }, [&](const FieldRef &ref) { out += lookup(ref); });
    return out;
}

} // namespace printing
