/*
 * Offers a fixed list in an editable combo box and passes plain text between it and the model. The
 * view creates the editor, fills it through setEditorData and writes it back through setModelData.
 * Picking an item asks for that write early, through commitData, while the editor is still open.
 */
#include "comboboxdelegate.h"

#include <QComboBox>

namespace mainwin {

ComboBoxDelegate::ComboBoxDelegate(QStringList items, QObject *parent)
    : QStyledItemDelegate(parent), m_items(std::move(items))
{
}

QWidget *ComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("CellComboBox"));
    combo->setEditable(true);
    // Typed text goes to the cell only and is not added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFrame(false);
    combo->addItems(m_items);
    // A picked item is written at once, as a typed text is when the cell is left.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        auto *self = const_cast<ComboBoxDelegate *>(this);
        Q_EMIT self->commitData(combo);
    });
    return combo;
}

void ComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // The order matters: a text outside the list gives index -1, which empties the edit line, so
    // the text is put in afterwards. With items A and B and a stored C, the index is -1 and the
    // line shows C.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo->setEditText(text);
}

void ComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
}

} // namespace mainwin
