// The table filter parser, on any text: a filter or a parse error.
#include "store/addresslayouts.h"
#include "store/filterexpression.h"
#include "store/storeerror.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const store::FilterExpression filter = store::FilterExpression::parse(text, store::jushoLayout());
        // Every value stands behind a placeholder of its own.
        if (filter.sql().count(u'?') != qsizetype(filter.parameters().size()))
            __builtin_trap();
    } catch (const store::StoreError &) {
    }
    return 0;
}
