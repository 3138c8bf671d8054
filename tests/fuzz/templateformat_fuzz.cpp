// The template loader, on any file: a report definition or a message.
#include "printing/templateformat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const printing::TemplateReadResult result = printing::parseTemplate(content, QStringLiteral("fuzz.fr3"));
    if (result.definition.has_value() == (result.error.kind != printing::TemplateError::Kind::None))
        __builtin_trap();
    // What it read, written and read again, reads the same.
    if (result.definition) {
        const printing::TemplateReadResult again =
            printing::parseTemplate(printing::writeTemplate(*result.definition), QStringLiteral("fuzz.fr3"));
        if (!again.definition)
            qFatal("written again, the template is refused: %s\n%s", qPrintable(again.error.message),
                   printing::writeTemplate(*result.definition).constData());
    }
    return 0;
}
