#include "datasettableview.h"

#include "store/dataset.h"
#include "datasetcursorlink.h"
#include "datasettablemodel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace mainwin {

namespace {
constexpr int kIndicatorWidth = 18;
constexpr int kNarrowestColumn = 8;

// The row indicator has one fixed width: its size needs none of the measuring
// of section texts that a header does after every change of the rows.
class RowIndicatorHeader : public QHeaderView {
public:
    explicit RowIndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}
    QSize sizeHint() const override { return {kIndicatorWidth, defaultSectionSize()}; }
};
} // namespace

DatasetTableView::DatasetTableView(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing, F2 or a double click edit a cell; a click on the current row only
    // picks the cell, and would otherwise hold back typing for a double-click time.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setSortingEnabled(false);
    setTabKeyNavigation(true);

    // Sections of one fixed height keep ten thousand rows cheap to lay out.
    setVerticalHeader(new RowIndicatorHeader(this));
    QHeaderView *rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(rowHeightFor(font()));
    rows->setFixedWidth(kIndicatorWidth);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setSectionsClickable(false);
    rows->setHighlightSections(false);
    // Saved widths are applied as they are, however narrow.
    horizontalHeader()->setMinimumSectionSize(kNarrowestColumn);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
}

DatasetTableView::~DatasetTableView() = default;

int DatasetTableView::rowHeightFor(const QFont &font)
{
    return QFontMetrics(font).height() + 6;
}

void DatasetTableView::setDatasetModel(DatasetTableModel *model)
{
    m_model = model;
    setModel(model);
    m_link = new DatasetCursorLink(this, model);
}

void DatasetTableView::followCursorOf(DatasetTableView *owner)
{
    m_model = owner->m_model;
    setModel(m_model);
    QItemSelectionModel *own = selectionModel();
    setSelectionModel(owner->selectionModel());
    own->deleteLater();
    m_link = owner->m_link;
}

DatasetTableView *DatasetTableView::owningView(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<DatasetTableView *>(w))
            return view;
    }
    return nullptr;
}

void DatasetTableView::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DatasetTableView::discardOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

QModelIndex DatasetTableView::followDatasetTo(const QModelIndex &target)
{
    if (!m_link || !target.isValid() || target.row() == m_model->currentRow())
        return target;
    if (!m_link->moveDatasetTo(target.row()))
        return currentIndex();
    return m_model->index(m_model->currentRow(), target.column());
}

QModelIndex DatasetTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    return followDatasetTo(QTableView::moveCursor(cursorAction, modifiers));
}

bool DatasetTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (m_model && !m_model->isReadOnly()) {
        if (QWidget *editor = indexWidget(index))
            watchEditor(editor, index, trigger == QAbstractItemView::AnyKeyPressed);
    }
    return true;
}

void DatasetTableView::watchEditor(QWidget *editor, const QModelIndex &index, bool changedAlready)
{
    const QPersistentModelIndex cell(index);
    auto begin = [this, cell] {
        if (cell.isValid())
            m_model->beginEditing(cell.row());
    };
    // A key that opened the editor was typed into it already.
    if (changedAlready)
        begin();
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        connect(line, &QLineEdit::textEdited, editor, begin);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        connect(combo, &QComboBox::activated, editor, begin);
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, editor, begin);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        connect(memo, &QPlainTextEdit::textChanged, editor, begin);
    }
}

QItemSelectionModel::SelectionFlags DatasetTableView::selectionCommand(const QModelIndex &index,
                                                                       const QEvent *event) const
{
    // One whole row is selected, the current one; no modifier deselects it.
    if (!index.isValid() || (event && event->type() == QEvent::MouseButtonRelease))
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

bool DatasetTableView::chooseRowAt(const QPoint &position)
{
    const QModelIndex index = indexAt(position);
    if (!m_link || !index.isValid() || index.row() == m_model->currentRow())
        return true;
    commitOpenEditor();
    const int row = index.row();
    // When storing a pending change moved the rows, what lies under the mouse
    // is no longer the record that was clicked: stop at the record itself.
    return m_link->moveDatasetTo(row) && m_model->currentRow() == row;
}

void DatasetTableView::mousePressEvent(QMouseEvent *event)
{
    if (!chooseRowAt(event->position().toPoint())) {
        m_swallowRelease = true;
        event->accept();
        return;
    }
    m_swallowRelease = false;
    QTableView::mousePressEvent(event);
}

void DatasetTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_swallowRelease) {
        m_swallowRelease = false;
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void DatasetTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (m_model && index.isValid() && index.row() != m_model->currentRow()) {
        mousePressEvent(event);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void DatasetTableView::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging over rows would ask the dataset to move at every row passed.
    if (event->buttons() != Qt::NoButton)
        return;
    QTableView::mouseMoveEvent(event);
}

void DatasetTableView::keyPressEvent(QKeyEvent *event)
{
    store::Dataset *dataset = m_model ? m_model->dataset() : nullptr;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && dataset &&
        !m_model->isReadOnly() && dataset->isEditing() && state() != QAbstractItemView::EditingState) {
        dataset->cancel();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DatasetTableView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(rowHeightFor(font()));
    QTableView::changeEvent(event);
}

} // namespace mainwin
