// Field expressions in report texts, on any text.
#include "printing/fieldexpression.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::vector<printing::FieldRef> refs = printing::fieldReferences(text);
    size_t looked = 0;
    const QString resolved = printing::resolveFields(text, [&looked](const printing::FieldRef &ref) {
        ++looked;
        return ref.field;
    });
    // Each field named is looked up once, in order.
    if (looked != refs.size())
        __builtin_trap();
    // Written again as an expression, a field reads back as itself.
    for (const printing::FieldRef &ref : refs) {
        const std::vector<printing::FieldRef> again = printing::fieldReferences(printing::fieldExpression(ref.source, ref.field));
        if (again.size() != 1 || !(again[0] == ref))
            __builtin_trap();
    }
    return 0;
}
