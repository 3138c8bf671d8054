#pragma once

#include "reportmodel.h"

#include <vector>

namespace printing {

// The boxes of a definition that print just the first and the second
// department line; -1 where there is none. Found once per run.
struct DepartmentBoxes {
    int first = -1;
    int second = -1;
};
DepartmentBoxes departmentBoxes(const std::vector<ReportObject> &definition);

// A department's second line moves into the first line's box when that one
// is empty, so a workplace card shows no blank line between the company and
// the rest. resolved holds the page's objects in the definition's order.
void closeUpDepartmentLines(std::vector<ReportObject> &resolved, const DepartmentBoxes &boxes);

} // namespace printing
