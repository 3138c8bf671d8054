/*
 * Sets up a table view over its own model of the name columns and passes the dataset on to that
 * model, which supplies the rows.
 */
#include "namelistgrid.h"

#include "addressgridcolumns.h"
#include "datasettablemodel.h"

#include <QHeaderView>

namespace mainwin {

NameListGrid::NameListGrid(QWidget *parent)
    : DatasetTableView(parent), m_model(new DatasetTableModel(nameListColumns(), this))
{
    setObjectName(QStringLiteral("cxGrid3"));
    // Editing is shut off twice: the model is read-only, and the view below has no trigger that
    // opens an editor.
    m_model->setReadOnly(true);
    setDatasetModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The last column stretches to the view's width, so there is nothing to scroll to sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setStretchLastSection(true);
}

NameListGrid::~NameListGrid() = default;

void NameListGrid::setDataset(store::Dataset *addresses)
{
    m_model->setDataset(addresses);
}

} // namespace mainwin
