#pragma once

#include "tablelayout.h"

namespace store {

// The postal-code table, as both Harunire and Yorimichi create and read it.
const TableLayout &zipAddrsLayout();

inline constexpr const char *kZipAddrsFileName = "ZipAddrs.db";

} // namespace store
