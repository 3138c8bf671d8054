/*
 * Answers template fields such as "Sent2" from the New Year record of the current address. value()
 * has parseField turn the name into a part and a year index, then picks that year from
 * yearsOfCurrent(), which supplies three years, oldest first. The column layout is built from the
 * same table that parseField searches, so the names offered and the names understood agree. Apart
 * from an optional season, the source keeps no state of its own between calls.
 */
#include "nengasource.h"

#include "reportfields.h"
#include "store/dataset.h"
#include "store/nengarecord.h"
#include "store/nengaseason.h"
#include "store/storeerror.h"
#include "store/tablelayout.h"

#include <QDate>
#include <algorithm>

namespace printing {

namespace {

// Must stay below ten, because parseField reads the year from a single digit; the captions in
// nengaSourceLayout need one entry per year.
constexpr int kYears = 3;

enum class Part { Nendo, Sent, Received, Mourning, Marks, SentMark, ReceivedMark, MourningMark };

struct PartName {
    const char *prefix;
    Part part;
    store::ColumnType type;
    const char *caption;
};

// A new row gains its columns and its parsing from this table, but value() also needs a case for
// its part.
constexpr PartName kParts[] = {
    {"Nendo", Part::Nendo, store::ColumnType::Integer, "年"},
    {"Sent", Part::Sent, store::ColumnType::Boolean, "出"},
    {"Received", Part::Received, store::ColumnType::Boolean, "受"},
    {"Mourning", Part::Mourning, store::ColumnType::Boolean, "喪"},
    {"Marks", Part::Marks, store::ColumnType::VarChar, "出受喪"},
    {"SentMark", Part::SentMark, store::ColumnType::VarChar, "出（○）"},
    {"ReceivedMark", Part::ReceivedMark, store::ColumnType::VarChar, "受（○）"},
    {"MourningMark", Part::MourningMark, store::ColumnType::VarChar, "喪（○）"},
};

constexpr QLatin1StringView kSeasonField("Season");

// A list shows a mark as a circle in its column, or leaves the cell blank.
QString circle(bool set)
{
    return set ? QStringLiteral("○") : QString();
}

// "Sent2" → (Sent, index 1); nothing for a name that is none of the fields.
std::optional<std::pair<Part, int>> parseField(const QString &field)
{
    for (const PartName &p : kParts) {
        const QString prefix = QString::fromLatin1(p.prefix);
        // The exact length keeps prefixes apart: "SentMark1" begins with "Sent" but is longer than
        // "Sent" plus one digit, so it goes on to its own row.
        if (field.size() != prefix.size() + 1 || !field.startsWith(prefix))
            continue;
        // "Sent2" gives index 1; "Sent0" gives -1 and "Sent4" gives 3, both refused.
        const int index = field.back().unicode() - u'1';
        if (index >= 0 && index < kYears)
            return std::pair{p.part, index};
    }
    return std::nullopt;
}

// An unset mark keeps its place, so sent and mourning without received read 「出・喪」.
QString marksText(const store::NengaMarks &marks)
{
    QString text;
    text += marks.sent ? u'出' : u'・';
    text += marks.received ? u'受' : u'・';
    text += marks.mourning ? u'喪' : u'・';
    return text;
}

} // namespace

const store::TableLayout &nengaSourceLayout()
{
    // Built once, on first use; later calls return the same object.
    static const store::TableLayout layout = [] {
        std::vector<store::Column> columns;
        columns.emplace_back(QString(kSeasonField), store::ColumnType::VarChar, 0, QStringLiteral("年賀状の年"));
        static const char *const kYearCaptions[kYears] = {"2年前", "前年", "今年度"};
        for (const PartName &p : kParts) {
            for (int i = 0; i < kYears; ++i) {
                columns.emplace_back(QString::fromLatin1(p.prefix) + QString::number(i + 1), p.type, 0,
                                     QString::fromUtf8(kYearCaptions[i]) + u'の' + QString::fromUtf8(p.caption));
            }
        }
        return store::TableLayout{kNengaSource, std::move(columns), QString(), QString(), QString()};
    }();
    return layout;
}

NengaSource::NengaSource(store::Dataset &addresses, store::NengaRecord &record)
    : m_addresses(addresses), m_record(record)
{
}

QString NengaSource::name() const
{
    return kNengaSource;
}

int NengaSource::season() const
{
    // Without a set season the date is looked up at each call, not fixed at construction.
    return m_season.value_or(store::seasonOf(QDate::currentDate()));
}

std::vector<store::NengaYear> NengaSource::yearsOfCurrent() const
{
    // A missing or non-numeric value converts to 0, which is treated as no address, and the record
    // is not asked.
    const qint64 counter = m_addresses.value(u"Counter").toLongLong();
    const int season = this->season();
    std::vector<store::NengaYear> years;
    if (counter != 0) {
        try {
            years = m_record.history(counter, season, kYears);
        } catch (const store::StoreError &) {
            // A record that cannot be read prints as nothing recorded.
            years.clear();
        }
    }
    // Newest first from the record; the fields count from the oldest.
    std::reverse(years.begin(), years.end());
    if (years.size() != size_t(kYears)) {
        years.clear();
        for (int i = 0; i < kYears; ++i)
            years.push_back(store::NengaYear{season - (kYears - 1) + i, {}});
    }
    return years;
}

// An unknown field name gives an invalid QVariant, without reading the record.
QVariant NengaSource::value(const QString &field) const
{
    if (field == kSeasonField)
        return store::seasonCaption(season());
    const auto parsed = parseField(field);
    if (!parsed)
        return {};
    const std::vector<store::NengaYear> years = yearsOfCurrent();
    const store::NengaYear &year = years[size_t(parsed->second)];
    switch (parsed->first) {
    case Part::Nendo:
        return year.nendo;
    case Part::Sent:
        return year.marks.sent;
    case Part::Received:
        return year.marks.received;
    case Part::Mourning:
        return year.marks.mourning;
    case Part::Marks:
        return marksText(year.marks);
    case Part::SentMark:
        return circle(year.marks.sent);
    case Part::ReceivedMark:
        return circle(year.marks.received);
    case Part::MourningMark:
        return circle(year.marks.mourning);
    }
    return {};
}

} // namespace printing
