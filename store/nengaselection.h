#pragma once

#include "rowidcondition.h"

#include <vector>

namespace store {

struct Selection;

// The address rows that the selection's New Year record choices keep or leave
// out, as conditions on the address table's row id (its Counter); the season
// is a bound value. None when the selection names no season.
std::vector<RowIdCondition> nengaConditions(const Selection &selection);

} // namespace store
