/*
 * Shows the address table in a grid whose first columns stay fixed while the rest scroll. The
 * columns come from addressListColumns, and their position there decides which band they belong
 * to. Saved widths enter through applyWidths, which fits them to the two bands, and leave through
 * currentWidths. The record marks take no part in either and get a width computed from style and
 * font.
 */
#include "addresslistgrid.h"

#include "addressgridcolumns.h"
#include "celleditors.h"
#include "datasettablemodel.h"

#include <QStyle>

namespace mainwin {

AddressListGrid::AddressListGrid(QWidget *parent)
    : FrozenBandTableView(kAddressListFixedColumns, parent), m_model(new DatasetTableModel(addressListColumns(), this))
{
    setObjectName(QStringLiteral("cxGrid1DBBandedTableView1"));
    setDatasetModel(m_model);
    installCellEditors(this, addressListColumns());
    // The fixed band is a view of its own, so it needs its own editors.
    installCellEditors(fixedBandView(), addressListColumns());
    applyWidths(GridColumnWidths());
}

AddressListGrid::~AddressListGrid() = default;

void AddressListGrid::setDataset(store::Dataset *addresses)
{
    m_model->setDataset(addresses);
}

void AddressListGrid::applyWidths(const GridColumnWidths &widths)
{
    m_band0 = widths.band0();
    m_band1 = widths.band1();
    const GridColumns &columns = addressListColumns();
    std::vector<int> fixedPart;
    std::vector<int> scrollingPart;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].recordMark)
            continue;
        // A negative saved width counts as zero.
        const int width = std::max(widths.width(columns[i].field), 0);
        (int(i) < kAddressListFixedColumns ? fixedPart : scrollingPart).push_back(width);
    }
    fixedPart = fitColumnsToBand(fixedPart, m_band0);
    scrollingPart = fitColumnsToBand(scrollingPart, m_band1);
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].recordMark)
            setColumnWidth(int(i), recordMarkWidth());
        else if (int(i) < kAddressListFixedColumns)
            setColumnWidth(int(i), fixedPart[i]);
        else
            setColumnWidth(int(i), scrollingPart[i - kAddressListFixedColumns]);
    }
}

int AddressListGrid::recordMarkWidth() const
{
    // As narrow as a check box allows, with room for the one-character caption.
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int caption = fontMetrics().horizontalAdvance(QStringLiteral("喪"));
    // With a box of 13 and a caption of 12 pixels the column is 29 wide.
    return std::max(box, caption) + 16;
}

void AddressListGrid::setSeasonMarks(SeasonMarks *marks)
{
    m_model->setSeasonMarks(marks);
}

GridColumnWidths::Widths AddressListGrid::defaultWidths() const
{
    // A cell's text keeps the focus-frame margin on both sides, and the grid line.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // A style margin of 2 makes margin 3 and the allowance 2 * 3 + 3 = 9 pixels.
    return GridColumnWidths::defaultsFor(fontMetrics(), 2 * margin + 3);
}

GridColumnWidths AddressListGrid::currentWidths() const
{
    GridColumnWidths widths;
    const GridColumns &columns = addressListColumns();
    int scrollingWidth = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].recordMark)
            continue;
        widths.setWidth(columns[i].field, columnWidth(int(i)));
        if (int(i) >= kAddressListFixedColumns)
            scrollingWidth += columnWidth(int(i));
    }
    // A band that follows its columns keeps following them.
    widths.setBand0(m_band0 > 0 ? fixedBandWidth() : m_band0);
    // A band width of zero or less is saved back unchanged, and only a positive one is replaced by
    // the sum of its columns as they stand now.
    widths.setBand1(m_band1 > 0 ? scrollingWidth : m_band1);
    return widths;
}

} // namespace mainwin
