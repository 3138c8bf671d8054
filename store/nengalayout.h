#pragma once

#include "tablelayout.h"

namespace store {

// The New Year record: per address and New Year, whether a card went out,
// whether one came and whether a mourning notice came, and a note. A file of
// its own, so the address and photo files stay as other tools read them. Its
// version and upgrade steps are the layout's, like the other files'.
const TableLayout &nengaLayout();

inline constexpr const char *kNengaFileName = "Nenga.db";

} // namespace store
