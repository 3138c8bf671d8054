// The comma splitter, both forms, on any line: they agree with each other.
#include "updater/commatext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList copied = yorimichi::splitCommaText(line);
    std::vector<QStringView> fields;
    QString unquoted;
    yorimichi::splitCommaText(line, fields, unquoted);
    if (size_t(copied.size()) != fields.size())
        __builtin_trap();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (copied[qsizetype(i)] != fields[i])
            __builtin_trap();
    }
    return 0;
}
