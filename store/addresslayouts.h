#pragma once

#include "tablelayout.h"

namespace store {

// The address table: one row per person.
const TableLayout &jushoLayout();
// The photo table: any number of photos per person.
const TableLayout &gazouLayout();

inline constexpr const char *kJushoFileName = "Jusho.db";
inline constexpr const char *kGazouFileName = "Gazou.db";

} // namespace store
