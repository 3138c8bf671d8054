/*
 * Works out which units fall on which page or label sheet. Without labels a unit is a page; with
 * labels the start cell shifts the units along the cells of the sheets. Counting, drawing and
 * listing addresses apply the same shift, so they agree only when given the same startCell.
 */
#include "preparedreport.h"

#include <algorithm>

namespace printing {

int PreparedReport::clampedStartCell(int startCell) const
{
    if (!labels)
        return 0;
    return std::clamp(startCell, 0, labels->cellsPerSheet() - 1);
}

int PreparedReport::pageCount(int startCell) const
{
    if (!labels)
        return int(units.size());
    if (units.empty())
        return 0;
    const int perSheet = std::max(labels->cellsPerSheet(), 1);
    const int cells = clampedStartCell(startCell) + int(units.size());
    // Skipped cells count as used, and the division rounds up. With 12 cells a sheet, start cell 5
    // and 20 units, 25 cells give (25 + 11) / 12 = 3 sheets.
    return (cells + perSheet - 1) / perSheet;
}

PreparedPage PreparedReport::pageAt(int index, int startCell) const
{
    if (!labels)
        return units.at(size_t(index));
    // The heading first, so a label that reaches into it is drawn over it.
    PreparedPage page{sheetObjects, 0};
    const int perSheet = std::max(labels->cellsPerSheet(), 1);
    const int start = clampedStartCell(startCell);
    for (int cell = 0; cell < perSheet; ++cell) {
        // With 12 cells and start cell 5, unit 0 lands in cell 5 of sheet 0, and cell 0 of sheet 1
        // holds unit 7. A negative unit is a skipped cell, one past the end a cell left over.
        const int unit = index * perSheet + cell - start;
        if (unit < 0 || unit >= int(units.size()))
            continue;
        const QPointF corner = labels->cellRect(cell).topLeft();
        for (const ReportObject &object : units[size_t(unit)].objects) {
            page.objects.push_back(translated(object, corner));
            // A size group is one label's: the next label's address has its own size.
            if (auto *text = std::get_if<TextBox>(&page.objects.back()); text && !text->style.sizeGroup.isEmpty())
                text->style.sizeGroup += u'\x1f' + QString::number(cell);
        }
    }
    return page;
}

std::vector<qint64> PreparedReport::addressesOnPages(int first, int count, int startCell) const
{
    const int perPage = labels ? std::max(labels->cellsPerSheet(), 1) : 1;
    const int shift = labels ? clampedStartCell(startCell) : 0;
    // With 12 cells, start cell 5 and enough units, page 0 covers units 0 to 6 and page 1 units 7
    // to 18; to is exclusive.
    const int from = std::clamp(first * perPage - shift, 0, int(units.size()));
    const int to = std::clamp((first + count) * perPage - shift, from, int(units.size()));
    std::vector<qint64> found;
    std::vector<qint64> seen;
    for (int i = from; i < to; ++i) {
        const PreparedPage &unit = units[size_t(i)];
        if (unit.address == 0)
            continue;
        // seen stays sorted for the binary search, while found keeps the order of the units.
        const auto at = std::lower_bound(seen.begin(), seen.end(), unit.address);
        if (at != seen.end() && *at == unit.address)
            continue;
        seen.insert(at, unit.address);
        found.push_back(unit.address);
    }
    return found;
}

} // namespace printing
