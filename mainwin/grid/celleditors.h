#pragma once

#include "gridcolumn.h"

class QAbstractItemView;

namespace mainwin {

// Gives each column of view the in-place editor its GridColumn names.
// The delegates belong to the view.
void installCellEditors(QAbstractItemView *view, const GridColumns &columns);

} // namespace mainwin
