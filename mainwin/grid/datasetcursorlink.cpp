/*
 * Couples a view's selection to the dataset's position by listening to both sides. Model signals
 * lead to showDatasetRow, while a row change in the view goes through viewRowChanged to
 * moveDatasetTo. Each direction would set off the other, so m_showing and m_moving mark a move in
 * progress and viewRowChanged ignores what happens meanwhile.
 */
#include "datasetcursorlink.h"

#include "datasettablemodel.h"

#include <QAbstractItemView>
#include <QScopedValueRollback>
#include <QTableView>

namespace mainwin {

DatasetCursorLink::DatasetCursorLink(QAbstractItemView *view, DatasetTableModel *model)
    : QObject(view), m_view(view), m_model(model)
{
    connect(model, &DatasetTableModel::currentRecordChanged, this, &DatasetCursorLink::showDatasetRow);
    connect(model, &QAbstractItemModel::modelReset, this, &DatasetCursorLink::showDatasetRow);
    connect(model, &QAbstractItemModel::rowsInserted, this, &DatasetCursorLink::showDatasetRow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &DatasetCursorLink::showDatasetRow);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewRowChanged(current); });
    showDatasetRow();
}

// Picks a column for a view that has no current cell yet, so that the current index does not land
// in a hidden one. Views other than a table count as hiding nothing.
int DatasetCursorLink::firstShownColumn() const
{
    const auto *table = qobject_cast<const QTableView *>(m_view.data());
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (!table || !table->isColumnHidden(column))
            return column;
    }
    return 0;
}

void DatasetCursorLink::showDatasetRow()
{
    // While rows change, the selection and the row numbers may disagree; the model sends
    // currentRecordChanged once it has finished.
    if (!m_view || !m_view->selectionModel() || m_model->isChangingRows())
        return;
    QItemSelectionModel *selection = m_view->selectionModel();
    const int row = m_model->currentRow();
    QScopedValueRollback showing(m_showing, true);
    // An editor left open on the row the dataset moved away from is closed
    // without writing: its record is no longer the current one.
    m_model->setFollowingDataset(true);
    if (row < 0) {
        selection->clear();
    } else {
        const QModelIndex current = selection->currentIndex();
        // Keeps the user's column, so moving by record stays in the same cell column.
        const int column = current.isValid() ? current.column() : firstShownColumn();
        const QModelIndex target = m_model->index(row, column);
        // Skipped when the row is already current and selected, which leaves the selection
        // undisturbed; scrolling is still done.
        if (current != target || !selection->isRowSelected(row))
            selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(target);
    }
    m_model->setFollowingDataset(false);
}

bool DatasetCursorLink::moveDatasetTo(int row)
{
    bool moved = false;
    {
        QScopedValueRollback moving(m_moving, true);
        moved = m_model->makeCurrent(row);
    }
    // Runs whether or not the move succeeded. If the dataset stands on row 3 and refuses row 7,
    // this takes the view back to 3.
    showDatasetRow();
    return moved;
}

void DatasetCursorLink::viewRowChanged(const QModelIndex &current)
{
    if (m_showing || m_moving || m_model->isChangingRows() || !current.isValid())
        return;
    // The view already agrees with the dataset, so there is nothing to move or store.
    if (current.row() == m_model->currentRow())
        return;
    moveDatasetTo(current.row());
}

} // namespace mainwin
