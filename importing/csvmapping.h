#pragma once

#include "importfields.h"
#include "importrecord.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace importing {

// The layouts of CSV files whose header the import knows.
enum class CsvPreset {
    Harunire,    // Harunire's own export: every field, taken as it stands
    Japanese,    // the usual Japanese headers: 氏名, 姓, 名, フリガナ, 郵便番号, 住所1, ...
    Google,      // Google Contacts
    Outlook,     // Outlook (desktop and web), and Google's Outlook CSV
    Thunderbird, // Thunderbird's address book
};

inline constexpr CsvPreset kAllPresets[] = {CsvPreset::Harunire, CsvPreset::Japanese, CsvPreset::Google,
                                            CsvPreset::Outlook, CsvPreset::Thunderbird};

// The name on the command line (--mapping) and in the settings.
QString presetKey(CsvPreset preset);
// What the mapping dialog shows.
QString presetCaption(CsvPreset preset);
std::optional<CsvPreset> presetForKey(const QString &key);

// What each column of a CSV file becomes.
struct CsvMapping {
    CsvPreset preset = CsvPreset::Japanese;
    std::vector<Target> columns;
    // Columns taken after all the others, in this order: a program's lesser
    // column of a field that it writes before the main one (Outlook's Car
    // Phone before Mobile Phone), so that the main one fills the field.
    std::vector<size_t> later;

    ValueHandling handling() const
    {
        return preset == CsvPreset::Harunire ? ValueHandling::Verbatim : ValueHandling::Normalise;
    }
    bool operator==(const CsvMapping &) const = default;
};

// The preset a header looks like.
CsvPreset presetForHeader(const QStringList &header);
// Each column by its header name in the preset, else by the Japanese names and
// the record's own field names; unknown columns are left out.
CsvMapping mappingFor(CsvPreset preset, const QStringList &header);

// A record of the file through the mapping. Google writes several values
// in one cell joined by " ::: "; each is taken as if it had a column of its
// own (the stored field takes the first, 備考 the others).
SourceRecord mappedRecord(const CsvMapping &mapping, const QStringList &values, int number);

// The mapping last used for a file of this header, from the settings; nothing
// when none was kept or it no longer fits the header.
std::optional<CsvMapping> rememberedMapping(const QStringList &header);
void rememberMapping(const QStringList &header, const CsvMapping &mapping);

} // namespace importing
