#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace store {
class Dataset;
struct TableLayout;
}

namespace printing {

// A named source of rows that templates read fields from.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual QString name() const = 0;
    virtual const store::TableLayout &layout() const = 0;
    // Before a run that steps through the source: a pending edit is ended
    // with the record rules. False when they refused it.
    virtual bool beginRun() = 0;
    virtual int rowCount() const = 0;
    // False when the source could not move there.
    virtual bool moveToRow(int row) = 0;
    virtual void endRun() = 0;
    // A field of the row the source stands on; null when there is none.
    virtual QVariant value(const QString &field) const = 0;
};

// A data source over a table cursor: its current row only, or every row the
// cursor lets through, stepping the cursor in its order.
class DatasetSource : public ReportDataSource {
public:
    enum class Rows { CurrentOnly, All };

    DatasetSource(QString name, store::Dataset &table, Rows rows);

    QString name() const override { return m_name; }
    const store::TableLayout &layout() const override;
    bool beginRun() override;
    int rowCount() const override;
    bool moveToRow(int row) override;
    void endRun() override;
    QVariant value(const QString &field) const override;

private:
    QString m_name;
    store::Dataset &m_table;
    Rows m_rows;
    std::optional<qint64> m_rowBeforeRun;
};

// The data sources a preparation may read, by name.
class DataSourceSet {
public:
    void add(ReportDataSource *source) { m_sources.push_back(source); }
    ReportDataSource *find(const QString &name) const;

private:
    std::vector<ReportDataSource *> m_sources;
};

// The text a field prints as: dates yyyy/MM/dd, booleans True/False,
// nothing for a picture.
QString fieldText(const ReportDataSource &source, const QString &field);

} // namespace printing
