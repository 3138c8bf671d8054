#pragma once

#include "datasources.h"

#include <optional>
#include <vector>

namespace store {
class Dataset;
class NengaRecord;
struct NengaYear;
}

namespace printing {

// The New Year record's fields as templates name them: Season, the season
// as the windows show it (「2027年（令和9年）」), and for the three years up
// to the season, oldest first (1 is two years back, 3 the season), Nendo1..3
// (the year), Sent1..3, Received1..3, Mourning1..3 (出, 受, 喪), Marks1..3
// (the three marks as one short text, 「出受喪」 with 「・」 for a mark not
// set) and SentMark1..3, ReceivedMark1..3, MourningMark1..3 (「○」 for a mark
// set, empty for one not set: a list's columns).
const store::TableLayout &nengaSourceLayout();

// The record of the address the address sources stand on, read when a field
// is asked for: one row, never a main source.
class NengaSource : public ReportDataSource {
public:
    NengaSource(store::Dataset &addresses, store::NengaRecord &record);

    // The New Year printed as year 3; until set, the season of the day.
    void setSeason(int nendo) { m_season = nendo; }

    QString name() const override;
    const store::TableLayout &layout() const override { return nengaSourceLayout(); }
    bool beginRun() override { return true; }
    int rowCount() const override { return 1; }
    bool moveToRow(int) override { return true; }
    void endRun() override {}
    QVariant value(const QString &field) const override;

private:
    int season() const;
    // Read afresh for every field: a mark set between two runs must show,
    // and nothing tells this source that a run begins.
    std::vector<store::NengaYear> yearsOfCurrent() const;

    store::Dataset &m_addresses;
    store::NengaRecord &m_record;
    std::optional<int> m_season;
};

} // namespace printing
