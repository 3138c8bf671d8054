#pragma once

#include "reportmodel.h"

#include <vector>

namespace printing {

// A department's second line moves into the first line's box when that one
// is empty, so a workplace card shows no blank line between the company and
// the rest. resolved holds the page's objects in the definition's order.
void closeUpDepartmentLines(std::vector<ReportObject> &resolved, const std::vector<ReportObject> &definition);

} // namespace printing
