#pragma once

#include "store/addresslayouts.h"
#include "printing/datasources.h"
#include "printing/sendersource.h"
#include "store/tablelayout.h"

#include <QMap>
#include <QVariant>
#include <vector>

// Rows held in memory, under a data source's name.
class FakeSource : public printing::ReportDataSource {
public:
    FakeSource(QString name, const store::TableLayout &layout, std::vector<QMap<QString, QVariant>> rows)
        : m_name(std::move(name)), m_layout(layout), m_rows(std::move(rows))
    {
    }
    QString name() const override { return m_name; }
    const store::TableLayout &layout() const override { return m_layout; }
    bool beginRun() override { return true; }
    int rowCount() const override { return int(m_rows.size()); }
    bool moveToRow(int row) override
    {
        m_row = row;
        return true;
    }
    void endRun() override {}
    QVariant value(const QString &field) const override { return m_rows.at(size_t(m_row)).value(field); }

private:
    QString m_name;
    const store::TableLayout &m_layout;
    std::vector<QMap<QString, QVariant>> m_rows;
    int m_row = 0;
};

// The current-record and all-records sources over the same rows, as the
// program's two address sources share one cursor.
struct FakeAddressBook {
    explicit FakeAddressBook(std::vector<QMap<QString, QVariant>> rows)
        : current(QStringLiteral("frxDBDataset1"), store::jushoLayout(), {rows.empty() ? QMap<QString, QVariant>() : rows.front()}),
          all(QStringLiteral("frxDBDatasetAll"), store::jushoLayout(), rows)
    {
        sources.add(&current);
        sources.add(&all);
        sources.add(&sender);
    }
    FakeSource current;
    FakeSource all;
    // No sender until a test sets one.
    printing::SenderSource sender;
    printing::DataSourceSet sources;
};

