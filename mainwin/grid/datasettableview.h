#pragma once

#include <QTableView>

namespace mainwin {

class DatasetCursorLink;
class DatasetTableModel;

// A table view whose current row is the dataset's current record. A click or
// a cursor key moves the dataset first; when that is refused the view stays.
// The narrow vertical header is the row indicator.
class DatasetTableView : public QTableView {
    Q_OBJECT

public:
    explicit DatasetTableView(QWidget *parent = nullptr);
    ~DatasetTableView() override;

    // Shows model and keeps this view's current row in step with its dataset.
    void setDatasetModel(DatasetTableModel *model);
    DatasetTableModel *datasetModel() const { return m_model; }
    DatasetCursorLink *cursorLink() const { return m_link; }

    // Writes what an open cell editor holds and closes it.
    void commitOpenEditor();
    // Closes an open cell editor without writing.
    void discardOpenEditor();
    // The view (this one or the one it follows) that holds an open editor or the focus.
    static DatasetTableView *owningView(QWidget *widget);

    static int rowHeightFor(const QFont &font);

protected:
    // For a view laid over another one: same model, selection and cursor.
    void followCursorOf(DatasetTableView *owner);

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The index that the dataset stands on once it moved for target; the current
    // index when the move was refused.
    QModelIndex followDatasetTo(const QModelIndex &target);

private:
    bool chooseRowAt(const QPoint &position);
    // The record goes into editing as soon as the text in a cell editor changes.
    void watchEditor(QWidget *editor, const QModelIndex &index, bool changedAlready);

    DatasetTableModel *m_model = nullptr;
    DatasetCursorLink *m_link = nullptr;
    bool m_swallowRelease = false;
};

} // namespace mainwin
