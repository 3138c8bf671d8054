#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QModelIndex;

namespace mainwin {

class DatasetTableModel;

// Keeps a view's current row on the dataset's current record, both ways:
// the dataset moving moves the view and scrolls to the row; the user choosing
// another row moves the dataset, and when the dataset refuses (a pending
// change that may not be stored) the view goes back to where the dataset is.
class DatasetCursorLink : public QObject {
    Q_OBJECT

public:
    // The view must already show model.
    DatasetCursorLink(QAbstractItemView *view, DatasetTableModel *model);

    // The user chose row: moves the dataset there. False when refused; the
    // view then stands on the dataset's row again.
    bool moveDatasetTo(int row);
    // Puts the view's current index on the dataset's current row and scrolls to it.
    void showDatasetRow();

private:
    void viewRowChanged(const QModelIndex &current);
    int firstShownColumn() const;

    QPointer<QAbstractItemView> m_view;
    DatasetTableModel *m_model;
    bool m_showing = false;
    bool m_moving = false;
};

} // namespace mainwin
