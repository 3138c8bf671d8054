#pragma once

#include "reportmodel.h"

namespace printing {

// What each report object holds until a template is loaded: postal code,
// address lines, name and joint name at the corner of the printable area.
ReportDefinition builtInCurrentRecordReport(); // frxReport1: postcard, landscape
ReportDefinition builtInShownRecordsReport();  // frxReportAll: postcard, portrait, preview maximised

// A new report in the designer: A4 portrait, 10 mm margins, no objects.
ReportDefinition newReportDefinition();
// The text style new text boxes take in the designer.
TextStyle designerTextStyle();

} // namespace printing
