#pragma once

#include "datasettableview.h"

namespace store {
class Dataset;
}

namespace mainwin {

class GridColumnWidths;

// The list of shown records on the print page (objectName cxGridDBTableView1):
// the address list's 32 columns, the destination further right, edited in place.
class PrintListGrid : public DatasetTableView {
    Q_OBJECT

public:
    explicit PrintListGrid(QWidget *parent = nullptr);
    ~PrintListGrid() override;

    void setDataset(store::Dataset *addresses);
    DatasetTableModel *tableModel() const { return m_model; }

    // Takes the address list's saved column widths; it keeps none of its own.
    void applyWidths(const GridColumnWidths &widths);

private:
    DatasetTableModel *m_model;
};

} // namespace mainwin
