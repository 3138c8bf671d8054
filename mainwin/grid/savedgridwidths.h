#pragma once

namespace store {
class AppSettings;
}

namespace mainwin {

class AddressListGrid;
class PrintListGrid;

// When the window is created: the saved band and column widths go to the
// address list, and the same column widths to the print list. Widths never
// saved are the defaults for the list's font.
void loadGridWidths(const store::AppSettings &settings, AddressListGrid &list, PrintListGrid &print);

// When the window closes: the widths the address list holds are saved; the
// print list keeps none of its own.
void saveGridWidths(store::AppSettings &settings, const AddressListGrid &list);

} // namespace mainwin
