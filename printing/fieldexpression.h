#pragma once

#include <QString>
#include <functional>
#include <vector>

// Field expressions inside report texts: [frxDBDataset1."Jusho1"] names a
// field of a data source. Anything else in brackets is literal text.
namespace printing {

struct FieldRef {
    QString source;
    QString field;
    bool operator==(const FieldRef &) const = default;
};

// The expression that names a field, as templates and the designer write it.
QString fieldExpression(const QString &source, const QString &field);

// Every field named in the text, in order.
std::vector<FieldRef> fieldReferences(const QString &text);

// The text with each field expression replaced by what the lookup gives.
QString resolveFields(const QString &text, const std::function<QString(const FieldRef &)> &lookup);

} // namespace printing
