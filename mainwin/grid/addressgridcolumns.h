#pragma once

#include "gridcolumn.h"

namespace mainwin {

// The season's New Year marks the address list shows at its right, after
// every field; their widths are their own, not the saved ones of the fields.
struct RecordMarkColumn {
    const char *name;
    const char *caption;
    store::NengaMark mark;
};
inline constexpr RecordMarkColumn kRecordMarkColumns[] = {
    {"NengaSousin", "出", store::NengaMark::Sent},
    {"NengaJusin", "受", store::NengaMark::Received},
    {"NengaMochu", "喪", store::NengaMark::Mourning},
};

// Columns of the address list: the fixed band (display mark, print mark,
// name) first, then the rest with the destination after the joint honorific,
// then the record marks.
const GridColumns &addressListColumns();
inline constexpr int kAddressListFixedColumns = 3;

// Columns of the print page's list: the same fields, the destination moved
// between the workplace fax and the relation, honorifics offered in drop-downs.
const GridColumns &printListColumns();

// The photo page's name list: the name alone.
const GridColumns &nameListColumns();

} // namespace mainwin
