#pragma once

#include "frozenbandtableview.h"
#include "gridcolumnwidths.h"

namespace store {
class Dataset;
}

namespace mainwin {

class SeasonMarks;

// The address list of the page "住所一覧" (objectName cxGrid1DBBandedTableView1):
// 32 columns edited in place, band 0 (display mark, print mark, name) fixed at
// the left, the season's 出/受/喪 at the right, a row indicator, no band headers.
class AddressListGrid : public FrozenBandTableView {
    Q_OBJECT

public:
    explicit AddressListGrid(QWidget *parent = nullptr);
    ~AddressListGrid() override;

    // The address table, once the data module exists; null leaves the list empty.
    void setDataset(store::Dataset *addresses);
    DatasetTableModel *tableModel() const { return m_model; }
    // The season's marks the three columns at the right show and change.
    void setSeasonMarks(SeasonMarks *marks);

    // Band and column widths as saved; a band with a width of its own has its
    // columns fitted into it, and the width of band 0 is that of the fixed part.
    void applyWidths(const GridColumnWidths &widths);
    // The default widths for the list's font and style.
    GridColumnWidths::Widths defaultWidths() const;
    // The widths the list holds now, to be saved.
    GridColumnWidths currentWidths() const;

private:
    int recordMarkWidth() const;

    DatasetTableModel *m_model;
    int m_band0 = GridColumnWidths::kDefaultBand0;
    int m_band1 = GridColumnWidths::kDefaultBand1;
};

} // namespace mainwin
