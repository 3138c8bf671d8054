#pragma once

#include "reportmodel.h"

#include <QString>
#include <vector>

namespace printing {

// One page ready to draw: the definition's objects with their texts resolved,
// placed on the paper (or in a label cell). Small, so a run of a thousand
// pages is cheap to hold; pages are drawn one at a time.
struct PreparedPage {
    std::vector<ReportObject> objects;
    // The address (its Counter) a card or label of an address run goes to; 0
    // for other units and for a drawn label sheet.
    qint64 address = 0;
};

struct PreparedReport {
    QString title;
    PageSetup page;
    std::optional<LabelSheet> labels;
    PreviewSettings preview;
    // One per page, or one per label cell.
    std::vector<PreparedPage> units;
    // A label sheet's heading, resolved once and placed on the paper: drawn on
    // every sheet.
    std::vector<ReportObject> sheetObjects;

    bool isLabelSheet() const { return labels.has_value(); }
    // A label sheet may start at a later cell of a partly used first sheet.
    int pageCount(int startCell = 0) const;
    // The page as drawn: label cells placed on their sheet.
    PreparedPage pageAt(int index, int startCell = 0) const;
    // The cell a label run may start at: 0 up to the last cell of a sheet.
    int clampedStartCell(int startCell) const;
    // The addresses the units on pages first to first + count - 1 go to,
    // each once, in the order of the units.
    std::vector<qint64> addressesOnPages(int first, int count, int startCell = 0) const;
};

} // namespace printing
