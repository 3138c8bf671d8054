/*
 * Carries column widths between the settings and the two grids. Both grids receive one loaded set,
 * but saving reads the address list alone, so a width changed in the print list is not kept.
 */
#include "savedgridwidths.h"

#include "addresslistgrid.h"
#include "gridcolumnwidths.h"
#include "printlistgrid.h"

namespace mainwin {

void loadGridWidths(const store::AppSettings &settings, AddressListGrid &list, PrintListGrid &print)
{
    const GridColumnWidths widths = GridColumnWidths::load(settings, list.defaultWidths());
    list.applyWidths(widths);
    print.applyWidths(widths);
}

void saveGridWidths(store::AppSettings &settings, const AddressListGrid &list)
{
    list.currentWidths().save(settings);
}

} // namespace mainwin
