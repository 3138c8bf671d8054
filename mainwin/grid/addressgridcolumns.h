#pragma once

#include "gridcolumn.h"

namespace mainwin {

// Columns of the address list: the fixed band (display mark, print mark,
// name) first, then the rest with the destination after the joint honorific.
const GridColumns &addressListColumns();
inline constexpr int kAddressListFixedColumns = 3;

// Columns of the print page's list: the same fields, the destination moved
// between the workplace fax and the relation, honorifics offered in drop-downs.
const GridColumns &printListColumns();

// The photo page's name list: the name alone.
const GridColumns &nameListColumns();

} // namespace mainwin
