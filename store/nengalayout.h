#pragma once

#include "tablelayout.h"

namespace store {

// The New Year record: per address and New Year, whether a card went out,
// whether one came and whether a mourning notice came, and a note. A file of
// its own, so the address and photo files stay as other tools read them.
const TableLayout &nengaLayout();

inline constexpr const char *kNengaFileName = "Nenga.db";
// The layout's version, as the file's user_version: the first one. A later
// layout adds an upgrade step from here.
inline constexpr int kNengaLayoutVersion = 1;

} // namespace store
