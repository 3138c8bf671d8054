#pragma once

#include "sqlitedb.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace store {

// One address's New Year record for one year. Nothing marked and no note is
// the same as no row: the table holds only what the user recorded.
struct NengaMarks {
    bool sent = false;     // 出
    bool received = false; // 受
    bool mourning = false; // 喪: a mourning notice came, send no card that year
    QString memo;
    bool isEmpty() const { return !sent && !received && !mourning && memo.isEmpty(); }
    bool operator==(const NengaMarks &) const = default;
};

enum class NengaMark { Sent, Received, Mourning };

struct NengaYear {
    int nendo = 0;
    NengaMarks marks;
    bool operator==(const NengaYear &) const = default;
};

// Addresses with each mark in a year. Read from the record alone (its index
// answers it): rows left without their address by a cut-short delete are
// counted until the next writable start removes them.
struct NengaCounts {
    int sent = 0;
    int received = 0;
    int mourning = 0;
    int replyNeeded = 0;     // 受 without 出
    int sentNotReceived = 0; // 出 without 受
    bool operator==(const NengaCounts &) const = default;
};

// The counts after one address's marks went from before to after, without
// reading the record again.
NengaCounts countsAfterChange(NengaCounts counts, const NengaMarks &before, const NengaMarks &after);

// Reads and writes the New Year record through the connection that holds the
// address table and the record under their layouts' names. Every write is one
// transaction; database failures throw StoreError.
class NengaRecord {
public:
    explicit NengaRecord(SqliteDb &db) : m_db(db) {}

    // While not empty, every write is refused with this message (a book that
    // opened for reading only, or a record that could not be opened).
    void refuseWrites(QString message) { m_refusal = std::move(message); }
    bool writable() const { return m_refusal.isEmpty(); }
    // Throws StoreError with the refusal while writes are refused.
    void requireWritable() const;

    NengaMarks marks(qint64 counter, int nendo) const;
    // An address that is not in the book is refused (no row without its address).
    void setMarks(qint64 counter, int nendo, const NengaMarks &marks);
    // Sets or clears one mark and gives the marks as now stored.
    NengaMarks setMark(qint64 counter, int nendo, NengaMark mark, bool on);
    // The years from nendo back, newest first, one entry per year (empty marks
    // where nothing is recorded).
    std::vector<NengaYear> history(qint64 counter, int nendo, int years = 5) const;
    // Every year with something recorded, oldest first.
    std::vector<NengaYear> recordedYears(qint64 counter) const;
    // Marks 出 for the addresses in one transaction; addresses no longer in
    // the book are passed over. Gives how many gained the mark.
    int markSent(const std::vector<qint64> &counters, int nendo);
    NengaCounts counts(int nendo) const;

    // Within the caller's transaction, the rows of an address that goes.
    static void deleteRowsOf(SqliteDb &db, qint64 counter);
    // Removes rows whose address is gone; gives how many went.
    int removeOrphans();

private:
    // The statements one tick or one line of an export runs, prepared once.
    enum Statement { ReadMarks, AddressExists, Upsert, Remove, RecordedYears, StatementCount };
    SqliteStatement &statement(Statement which) const;
    bool addressExists(qint64 counter) const;
    void store(qint64 counter, int nendo, const NengaMarks &marks);

    SqliteDb &m_db;
    QString m_refusal;
    mutable std::array<std::optional<SqliteStatement>, StatementCount> m_statements;
};

} // namespace store
