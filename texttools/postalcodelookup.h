#pragma once

#include "addressside.h"
#include "postaladdressindex.h"
#include "townarea.h"

#include <QString>
#include <QStringList>
#include <future>
#include <memory>
#include <vector>

namespace store {
class Prompter;
class SqliteDb;
class TDtmJushoroku;
} // namespace store

namespace texttools {

enum class LookupOutcome {
    Written,  // the field holds what was found; the table is editing or inserting
    NotFound, // the user was told; nothing changed
    Declined, // the user chose nothing or kept what there was; nothing changed
};

// What a lookup says while the book's first postal-code table is being built,
// and when the table holds no row at all.
QString postalTablePreparingMessage();
QString postalTableEmptyMessage();

// What the reverse lookup says when words follow the city that match none of
// its towns and nothing near them is found; and the mark of the city's own
// code in the list offered then.
QString townNotFoundMessage();
QString townNotFoundMark();

// The code to search for: the text of the postal-code box as it shows it
// ("100-0001", or "100-00__" while digits are missing) without its hyphens.
QString zipCodeFromShownText(const QString &shownCode);

// The rows of one code, in table order.
std::vector<PostalRow> readPostalRows(store::SqliteDb &db, const QString &zipCode);
// Every row of the table, in table order.
std::vector<PostalRow> readAllPostalRows(store::SqliteDb &db);

// The addresses (prefecture, city and cleaned town) of exactly this code, in
// table order, each once; empty when no row holds it.
QStringList findZipAddresses(store::SqliteDb &db, const QString &zipCode);

// Fills line 1 of the chosen address of the current record from the code the
// box shows. Several addresses for the code: asks which one, in table order.
// Nothing found in a table without rows: the user is told the table is empty.
// Asks before replacing a line 1 that holds anything but blanks and control
// characters. Begins editing (or a new row, when the table shows none) only
// once the address is found and the user agreed; never posts. A table that is
// not open throws StoreError.
LookupOutcome lookUpAddress(store::TDtmJushoroku &dm, const QString &shownCode, AddressSide side,
                            store::Prompter &prompter);

// The reverse index of the whole table, read through a connection that has
// the table file attached as "ZipAddrs".
std::unique_ptr<PostalAddressIndex> buildPostalAddressIndex(store::SqliteDb &db);

// The reverse index of the postal-code table, built from the table on first
// use and kept until the table is replaced (see reset()).
class LazyPostalAddressIndex {
public:
    LazyPostalAddressIndex() = default;
    ~LazyPostalAddressIndex();
    LazyPostalAddressIndex(const LazyPostalAddressIndex &) = delete;
    LazyPostalAddressIndex &operator=(const LazyPostalAddressIndex &) = delete;

    bool isBuilt() const { return bool(m_index); }
    bool isPreparing() const { return m_preparing.valid(); }
    // Begins building from the table file (if there is one) on a thread and a
    // connection of its own, when a search is likely soon: the user is about
    // to type an address. Does nothing once begun.
    void prepare(const QString &zipAddrsFile);
    // The index; waits for one being prepared, or builds it through db.
    const PostalAddressIndex &get(store::SqliteDb &db);
    // Forgets the index (waiting for one being prepared): the table was replaced.
    void reset();

private:
    std::unique_ptr<PostalAddressIndex> m_index;
    std::future<std::unique_ptr<PostalAddressIndex>> m_preparing;
};

// The postal code in the form the box stores it: "1000005" as "100-0005".
QString shownPostalCode(const QString &zipCode);

// Fills the postal code of the chosen address of the current record from its
// line 1; nothing found in a table without rows is told as above. Several
// codes matching equally: asks which one, in table order. Words after the
// city that match no town: asks even for one code, the city's own marked
// townNotFoundMark(), then the nearest towns; or, with none to offer, says
// townNotFoundMessage().
// Asks before replacing another code the box shows (shownCode). Begins editing
// only once a code is found and the user agreed; never posts. A table that is
// not open throws StoreError.
LookupOutcome lookUpPostalCode(store::TDtmJushoroku &dm, const QString &shownCode, AddressSide side,
                               store::Prompter &prompter, LazyPostalAddressIndex &index);

} // namespace texttools
