#pragma once

#include "addressside.h"

namespace store {
class Dataset;
}

namespace texttools {

enum class AddressConversion {
    HanToZen, // HanEisuToZen, then HanKanaToZen
    ZenToHan, // ZenEisuToHan, then ZenKanaToHan
    ZenToKan, // SujiToKansuji
    KanToHan, // KansujiToSuji
};

// Rewrites both lines of one address of the current record. Puts the table
// into editing first (on a table that shows no record that begins a new one),
// writes every step through the field, so the column's byte cut applies
// between the steps, and never posts. Returns false, with nothing written,
// when editing could not begin. A table that is not open throws StoreError.
bool convertAddressLines(store::Dataset &addresses, AddressSide side, AddressConversion conversion);

} // namespace texttools
