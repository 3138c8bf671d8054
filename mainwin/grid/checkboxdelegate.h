#pragma once

#include <QStyledItemDelegate>

namespace mainwin {

// A check box in the middle of the cell, edited in place: one click (or the
// space bar) writes the other state through the model. No editor widget opens.
class CheckBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    static QRect checkRect(const QStyleOptionViewItem &option, const QWidget *widget);
};

} // namespace mainwin
