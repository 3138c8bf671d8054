// The check of a KEN_ALL.CSV line, on any bytes decoded as the import decodes them.
#include "store/cp932.h"
#include "updater/kenallrecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = store::cp932::decode(bytes);
    std::vector<QStringView> fields;
    QString unquoted;
    const std::optional<QString> problem = yorimichi::kenAllLineProblem(bytes, text, fields, unquoted);
    // A line it takes as a record has every field.
    if (!problem && !fields.empty() && fields.size() != size_t(yorimichi::kKenAllFields))
        __builtin_trap();
    return 0;
}
