/*
 * Edits date cells through a DateLineEdit, filled from the model's edit value and read back
 * through its parsed text.
 */
#include "datecelldelegate.h"

#include "datelineedit.h"

namespace mainwin {

QWidget *DateCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new DateLineEdit(parent);
    editor->setObjectName(QStringLiteral("CellDateEdit"));
    editor->setFrame(false);
    // A picked date is committed at once, without closing the editor. The cast is needed because
    // this method is const and the signal is not.
    connect(editor, &DateLineEdit::datePicked, this, [this, editor] {
        auto *self = const_cast<DateCellDelegate *>(this);
        Q_EMIT self->commitData(editor);
    });
    return editor;
}

void DateCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<DateLineEdit *>(editor)->setDateValue(index.data(Qt::EditRole));
}

void DateCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Text such as "2024/2/30" yields an empty optional and skips the write; blank text yields an
    // optional holding a null value, which is written.
    if (const auto value = static_cast<DateLineEdit *>(editor)->dateValue())
        model->setData(index, *value, Qt::EditRole);
}

} // namespace mainwin
