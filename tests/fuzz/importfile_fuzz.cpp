// A file of addresses on the import's path, CSV or vCard by its first byte:
// the encoding and separator guess, the header's preset, the reader and the
// values put into the card's forms, on any bytes.
#include "importing/importerror.h"
#include "importing/importrecord.h"
#include "importing/importsource.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The readers read files; one per kind, rewritten for every input.
    const bool vcard = data[0] & 1;
    const QString path = QDir::temp().filePath(vcard ? QStringLiteral("harunire-fuzz-import.vcf")
                                                     : QStringLiteral("harunire-fuzz-import.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    try {
        const importing::ImportSource source = importing::inspectFile(path);
        const auto records = importing::openRecords(source);
        importing::SourceRecord read;
        while (records->next(read))
            importing::assembleRecord(read, records->handling());
    } catch (const importing::ImportError &) {
        // Refused with a message: the sound outcome for damaged input.
    }
    return 0;
}
