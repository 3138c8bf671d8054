#pragma once

#include <QStyledItemDelegate>

namespace mainwin {

// Dates in a cell: shown as yyyy/MM/dd, edited with a DateLineEdit. A blank
// entry clears the date; text that is no date leaves the cell as it was.
class DateCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace mainwin
