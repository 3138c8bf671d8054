/*
 * Builds an editable table over its own model, with the column list from printListColumns used for
 * the model, the cell editors and the widths alike. That shared list keeps column numbers
 * consistent between the three.
 */
#include "printlistgrid.h"

#include "addressgridcolumns.h"
#include "celleditors.h"
#include "datasettablemodel.h"
#include "gridcolumnwidths.h"

namespace mainwin {

PrintListGrid::PrintListGrid(QWidget *parent)
    : DatasetTableView(parent), m_model(new DatasetTableModel(printListColumns(), this))
{
    setObjectName(QStringLiteral("cxGridDBTableView1"));
    setDatasetModel(m_model);
    installCellEditors(this, printListColumns());
    // Default widths until applyWidths is called again with loaded ones; the model is set first
    // because the view has no columns to size without it.
    applyWidths(GridColumnWidths());
}

PrintListGrid::~PrintListGrid() = default;

void PrintListGrid::setDataset(store::Dataset *addresses)
{
    m_model->setDataset(addresses);
}

void PrintListGrid::applyWidths(const GridColumnWidths &widths)
{
    const GridColumns &columns = printListColumns();
    // The position comes from this grid's list but the width is looked up by field, so the two
    // grids may order their columns differently. Negative widths become 0.
    for (size_t i = 0; i < columns.size(); ++i)
        setColumnWidth(int(i), std::max(widths.width(columns[i].field), 0));
}

} // namespace mainwin
