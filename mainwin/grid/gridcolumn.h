#pragma once

#include "store/nengarecord.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace mainwin {

// How a grid cell is edited in place.
enum class CellEditor { Text, CheckBox, Combo, Date, Memo };

// One column of a grid over a table: the table column it shows, its caption
// and its in-place editor (with the items a combo offers). A column with a
// record mark shows the season's mark of the row's address from the New Year
// record instead; its field only names it.
struct GridColumn {
    QString field;
    QString caption;
    CellEditor editor = CellEditor::Text;
    QStringList items;
    std::optional<store::NengaMark> recordMark = std::nullopt;
};

using GridColumns = std::vector<GridColumn>;

} // namespace mainwin
