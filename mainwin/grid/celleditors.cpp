/*
 * Walks the grid columns once and hands the view a delegate for the columns that need more than
 * plain text entry.
 */
#include "celleditors.h"

#include "checkboxdelegate.h"
#include "comboboxdelegate.h"
#include "datecelldelegate.h"
#include "memodelegate.h"

#include <QAbstractItemView>

namespace mainwin {

void installCellEditors(QAbstractItemView *view, const GridColumns &columns)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const GridColumn &column = columns[i];
        QAbstractItemDelegate *delegate = nullptr;
        switch (column.editor) {
        case CellEditor::Text:
            // Continues the for loop, not just the switch, so a text column gets no delegate here
            // and stays with what the view already uses.
            continue;
        case CellEditor::CheckBox:
            delegate = new CheckBoxDelegate(view);
            break;
        case CellEditor::Combo:
            delegate = new ComboBoxDelegate(column.items, view);
            break;
        case CellEditor::Date:
            delegate = new DateCellDelegate(view);
            break;
        case CellEditor::Memo:
            delegate = new MemoDelegate(view);
            break;
        }
        // Setting a delegate does not pass ownership; the view given as parent above does that.
        view->setItemDelegateForColumn(int(i), delegate);
    }
}

} // namespace mainwin
