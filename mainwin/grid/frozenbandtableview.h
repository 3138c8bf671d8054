#pragma once

#include "datasettableview.h"

namespace mainwin {

class FixedBandOverlay;

// A dataset table whose first columns stay fixed at the left while the rest
// scrolls sideways: a second view over the same model and selection lies on
// top of the first columns and scrolls only up and down with this one.
class FrozenBandTableView : public DatasetTableView {
    Q_OBJECT

public:
    FrozenBandTableView(int fixedColumns, QWidget *parent = nullptr);
    ~FrozenBandTableView() override;

    void setDatasetModel(DatasetTableModel *model);

    int fixedColumnCount() const { return m_fixedColumns; }
    // The view laid over the fixed columns.
    DatasetTableView *fixedBandView() const;
    // Width of the fixed part: the sum of its columns.
    int fixedBandWidth() const;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    friend class FixedBandOverlay;

    void placeOverlay();
    void columnResized(int column, int newWidth);
    bool editHere(const QModelIndex &index, EditTrigger trigger, QEvent *event);

    int m_fixedColumns;
    FixedBandOverlay *m_overlay;
};

} // namespace mainwin
