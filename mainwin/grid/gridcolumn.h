#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace mainwin {

// How a grid cell is edited in place.
enum class CellEditor { Text, CheckBox, Combo, Date, Memo };

// One column of a grid over a table: the table column it shows, its caption
// and its in-place editor (with the items a combo offers).
struct GridColumn {
    QString field;
    QString caption;
    CellEditor editor = CellEditor::Text;
    QStringList items;
};

using GridColumns = std::vector<GridColumn>;

} // namespace mainwin
