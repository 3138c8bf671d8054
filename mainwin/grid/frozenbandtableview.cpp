/*
 * Lays a second table view over the first columns of the main one, so that they stay put while the
 * rest scrolls sideways. Both views share model, selection and cursor; vertical scrolling and the
 * widths of the fixed columns are passed both ways between them. Keyboard focus and cell editors
 * go to the view that shows the column concerned, so each view hands over what belongs to the
 * other. The model has to be set before the overlay can follow it and take its columns.
 */
#include "frozenbandtableview.h"

#include "datasettablemodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace mainwin {

// The view over the fixed columns. The current cell is shown by whichever of
// the two views holds its column, and that view takes the keyboard.
class FixedBandOverlay : public DatasetTableView {
public:
    explicit FixedBandOverlay(FrozenBandTableView *owner) : DatasetTableView(owner), m_owner(owner)
    {
        setObjectName(owner->objectName() + QStringLiteral("_Band0"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        verticalHeader()->hide();
    }

    // Relies on the owner already having its model.
    void follow() { followCursorOf(m_owner); }
    bool editHere(const QModelIndex &index, EditTrigger trigger, QEvent *event)
    {
        return DatasetTableView::edit(index, trigger, event);
    }

protected:
    // The column right of the band is hidden in this view, so the base class could not step onto
    // it. With 3 fixed columns, moving right from column 2 gives the focus to the owner and
    // returns column 3 of the same row. When all columns are fixed there is nothing to cross to,
    // and the base class decides.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = currentIndex();
        const bool onLastFixed = current.isValid() && current.column() == m_owner->m_fixedColumns - 1;
        if (onLastFixed && (cursorAction == MoveRight || cursorAction == MoveNext) &&
            m_owner->m_fixedColumns < model()->columnCount()) {
            m_owner->setFocus(Qt::TabFocusReason);
            return model()->index(current.row(), m_owner->m_fixedColumns);
        }
        return DatasetTableView::moveCursor(cursorAction, modifiers);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        DatasetTableView::keyPressEvent(event);
        // A cursor key handled here would otherwise reach the view underneath and move again.
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            event->accept();
            break;
        default:
            break;
        }
    }

    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        // The index may lie outside the band, as the selection is shared; an editor opened here
        // would belong to a hidden column.
        if (index.isValid() && index.column() >= m_owner->m_fixedColumns)
            return m_owner->editHere(index, trigger, event);
        return DatasetTableView::edit(index, trigger, event);
    }

private:
    FrozenBandTableView *m_owner;
};

FrozenBandTableView::FrozenBandTableView(int fixedColumns, QWidget *parent)
    : DatasetTableView(parent), m_fixedColumns(fixedColumns), m_overlay(new FixedBandOverlay(this))
{
    // The overlay and the viewport are siblings, so the viewport has to be stacked below or it
    // would cover the band.
    viewport()->stackUnder(m_overlay);
    // The overlay is built before this view can be given a name, so its own name has to be derived
    // again on each change.
    connect(this, &QObject::objectNameChanged, m_overlay,
            [this](const QString &name) { m_overlay->setObjectName(name + QStringLiteral("_Band0")); });
    // The two connections form a loop that ends by itself, since setting a scroll bar to the value
    // it already has emits nothing.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_overlay->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_overlay->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { columnResized(column, newWidth); });
    connect(m_overlay->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { columnResized(column, newWidth); });
}

FrozenBandTableView::~FrozenBandTableView() = default;

DatasetTableView *FrozenBandTableView::fixedBandView() const
{
    return m_overlay;
}

// Hides the base method, which is not virtual, so it must be called through this type for the band
// to be set up. The model must not be null. Widths are copied once here; later changes arrive
// through columnResized.
void FrozenBandTableView::setDatasetModel(DatasetTableModel *model)
{
    DatasetTableView::setDatasetModel(model);
    m_overlay->follow();
    for (int column = 0; column < model->columnCount(); ++column) {
        m_overlay->setColumnHidden(column, column >= m_fixedColumns);
        if (column < m_fixedColumns)
            m_overlay->setColumnWidth(column, columnWidth(column));
    }
    placeOverlay();
}

int FrozenBandTableView::fixedBandWidth() const
{
    int width = 0;
    // Allows for a model with fewer columns than the band, and gives 0 without a model.
    const int columns = model() ? std::min(m_fixedColumns, model()->columnCount()) : 0;
    for (int column = 0; column < columns; ++column)
        width += columnWidth(column);
    return width;
}

void FrozenBandTableView::columnResized(int column, int newWidth)
{
    // Hiding a column in the overlay can also report a resize to 0, which must not reach the main
    // view's scrolling columns.
    if (column >= m_fixedColumns)
        return;
    // Either header may be dragged; the other follows (an equal width is not resized again).
    setColumnWidth(column, newWidth);
    m_overlay->setColumnWidth(column, newWidth);
    placeOverlay();
}

void FrozenBandTableView::placeOverlay()
{
    // Columns of 220 pixels in a viewport of 200 give an overlay of 200, so it does not run past
    // the right edge. The height includes the header because the overlay shows its own above the
    // rows.
    const int width = std::min(fixedBandWidth(), viewport()->width());
    m_overlay->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_overlay->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), width,
                           viewport()->height() + horizontalHeader()->height());
}

void FrozenBandTableView::resizeEvent(QResizeEvent *event)
{
    DatasetTableView::resizeEvent(event);
    placeOverlay();
}

// The headers can change size without a resize of the whole view, and the overlay is positioned
// from them.
void FrozenBandTableView::updateGeometries()
{
    DatasetTableView::updateGeometries();
    placeOverlay();
}

void FrozenBandTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    if (index.column() < m_fixedColumns) {
        // A fixed column is always in sight sideways; only the row may need scrolling.
        const int sideways = horizontalScrollBar()->value();
        DatasetTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    DatasetTableView::scrollTo(index, hint);
    // The base class counts a cell under the band as visible. With a band of 220, a cell whose
    // left edge is at 150 has 70 hidden, so a bar at 300 goes back to 230. The bar must count in
    // pixels for this to hold.
    const int hiddenUnderBand = fixedBandWidth() - visualRect(index).left();
    if (hiddenUnderBand > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hiddenUnderBand);
}

QModelIndex FrozenBandTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = DatasetTableView::moveCursor(cursorAction, modifiers);
    // Focus moves only if this view has it, so a move made while another widget is active does not
    // take the focus away.
    if (target.isValid() && target.column() < m_fixedColumns && hasFocus())
        m_overlay->setFocus(Qt::TabFocusReason);
    return target;
}

bool FrozenBandTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && index.column() < m_fixedColumns)
        return m_overlay->editHere(index, trigger, event);
    return DatasetTableView::edit(index, trigger, event);
}

// Opens the editor in this view without choosing between the views again; the overlay's edit has
// already chosen.
bool FrozenBandTableView::editHere(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    return DatasetTableView::edit(index, trigger, event);
}

} // namespace mainwin
