#pragma once

#include "datasettableview.h"

namespace store {
class Dataset;
}

namespace mainwin {

// The photo page's list of names (objectName cxGrid3): one read-only column
// "氏名" filling the width, a row indicator; choosing a row makes it current.
class NameListGrid : public DatasetTableView {
    Q_OBJECT

public:
    explicit NameListGrid(QWidget *parent = nullptr);
    ~NameListGrid() override;

    void setDataset(store::Dataset *addresses);
    DatasetTableModel *tableModel() const { return m_model; }

private:
    DatasetTableModel *m_model;
};

} // namespace mainwin
