#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace mainwin {

// An editable combo box in the cell: the items are offered, other text can be typed.
class ComboBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    ComboBoxDelegate(QStringList items, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList m_items;
};

} // namespace mainwin
