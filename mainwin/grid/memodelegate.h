#pragma once

#include <QStyledItemDelegate>

namespace mainwin {

// Remarks of several lines: the cell shows the first line (with "…" when more
// follow); the editor is a multi-line text box taller than the row, in which
// Enter starts a new line and Tab or leaving the cell writes the text.
class MemoDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};

} // namespace mainwin
