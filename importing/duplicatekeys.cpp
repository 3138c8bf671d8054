/*
 * Builds two texts by which the same contact can be recognised, one from name and postal code, one
 * from reading and telephone, leaving out blanks and the punctuation of numbers.
 */
#include "duplicatekeys.h"

#include "importrecord.h"
#include "valueforms.h"
#include "texttools/hanzenmark.h"

namespace importing {

namespace {

constexpr QChar kSeparator(0x1F);

void appendWithoutBlanks(QString &key, const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            key += c;
    }
}

void appendDigits(QString &key, const QString &text)
{
    for (const QChar c : text) {
        const int value = texttools::digitValue(c);
        if (value >= 0)
            key += QChar(u'0' + value);
    }
}

} // namespace

DuplicateKeys duplicateKeys(const QString &name, const QString &postalCode, const QString &reading,
                            const QString &telephone)
{
    DuplicateKeys keys;
    keys.byName.reserve(name.size() + postalCode.size() + 1);
    appendWithoutBlanks(keys.byName, name);
    // Without a name there is no key, but a missing postal code still gives one. "山田 太郎" with
    // "060-0001" gives 山田太郎, the separator and 0600001.
    if (keys.byName.isEmpty()) {
        keys.byName = QString();
    } else {
        keys.byName += kSeparator;
        appendDigits(keys.byName, postalCode);
    }
    QString digits;
    appendDigits(digits, telephone);
    // Both halves are needed here: a reading without telephone digits, or digits without a
    // reading, leaves byReading empty.
    if (!digits.isEmpty()) {
        appendWithoutBlanks(keys.byReading, katakanaReading(reading));
        if (!keys.byReading.isEmpty())
            keys.byReading += kSeparator + digits;
    }
    return keys;
}

DuplicateKeys duplicateKeys(const ImportRecord &record)
{
    return duplicateKeys(record.text(Target::Simei), record.text(Target::YubinBango), record.text(Target::Hurigana),
                         record.text(Target::TelNumber));
}

} // namespace importing
