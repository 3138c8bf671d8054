#pragma once

#include "datasources.h"
#include "store/sendersettings.h"

namespace store {
struct TableLayout;
}

namespace printing {

// The sender's six fields, as templates name them, with their captions.
const store::TableLayout &senderLayout();

// The sender as a data source of one row, so that templates print its fields
// like any other; every field is empty while no sender is set.
class SenderSource : public ReportDataSource {
public:
    explicit SenderSource(store::Sender sender = {}) : m_sender(std::move(sender)) {}

    void setSender(const store::Sender &sender) { m_sender = sender; }
    const store::Sender &sender() const { return m_sender; }

    QString name() const override;
    const store::TableLayout &layout() const override { return senderLayout(); }
    bool beginRun() override { return true; }
    int rowCount() const override { return 1; }
    bool moveToRow(int) override { return true; }
    void endRun() override {}
    QVariant value(const QString &field) const override;

private:
    store::Sender m_sender;
};

} // namespace printing
