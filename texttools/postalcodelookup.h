#pragma once

#include "addressside.h"

#include <QString>
#include <optional>

namespace store {
class Prompter;
class SqliteDb;
class TDtmJushoroku;
} // namespace store

namespace texttools {

enum class LookupOutcome {
    Written,  // line 1 holds the found address; the table is editing or inserting
    NotFound, // the user was told; nothing changed
    Declined, // the user kept the line 1 there was; nothing changed
};

// The code to search for: the text of the postal-code box as it shows it
// ("100-0001", or "100-00__" while digits are missing) without its hyphens.
QString zipCodeFromShownText(const QString &shownCode);

// Prefecture, city and town area of the first postal-code row, in import
// order, whose code is exactly zipCode; nothing when there is none.
std::optional<QString> findZipAddress(store::SqliteDb &db, const QString &zipCode);

// Fills line 1 of the chosen address of the current record from the code the
// box shows. Asks before replacing a line 1 that holds anything but blanks and
// control characters. Begins editing (or a new row, when the table shows none)
// only once the address is found and the user agreed; never posts. A table
// that is not open throws StoreError.
LookupOutcome lookUpAddress(store::TDtmJushoroku &dm, const QString &shownCode, AddressSide side,
                            store::Prompter &prompter);

} // namespace texttools
