#pragma once

#include "tablelayout.h"

#include <QString>

namespace store {

// What the user is told when a file of the address book is not at this
// program's version and so opens for reading only; empty when it is.
QString bookVersionNotice(const TableFileStatus &status);

} // namespace store
