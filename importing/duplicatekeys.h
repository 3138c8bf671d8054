#pragma once

#include <QString>

namespace importing {

struct ImportRecord;

// The two ways an address is taken for one the book holds: the same name
// and postal code, or the same reading and telephone. Blanks, the width of
// digits and the kana of the reading do not count; an empty key never matches.
struct DuplicateKeys {
    QString byName;
    QString byReading;
};

DuplicateKeys duplicateKeys(const QString &name, const QString &postalCode, const QString &reading,
                            const QString &telephone);
DuplicateKeys duplicateKeys(const ImportRecord &record);

} // namespace importing
