#pragma once

namespace store {
class Dataset;
}

namespace mainwin {

// Begins a new record (inserted before the current one) filled from the
// current record, a pending edit included: the name with " (コピー)" appended
// and cut to its column, the address and contact data, the destination, the
// marks, the birthday and the remarks. Creation date, update date, relation,
// note, sex, serial number and photos are not carried over. The new record is
// left current and unposted.
//
// False when nothing was begun: no record is shown, or storing the pending
// edit of the current record was refused (the row rule has told the user).
bool copyCurrentRecord(store::Dataset &addresses);

} // namespace mainwin
