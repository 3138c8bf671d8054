/*
 * Keeps the yearly card marks and notes of each address in the record table, one row per address
 * and year. Single changes check that the address exists and then go through store, which writes
 * the row or deletes it when nothing is left to record. The statements for frequent work are
 * prepared on first use and kept in the object, while bulk and summary queries prepare their own.
 * Public writes first pass requireWritable; deleteRowsOf is static and leaves that, and the
 * transaction, to its caller.
 */
#include "nengarecord.h"

#include "addresslayouts.h"
#include "nengalayout.h"
#include "sqlitedb.h"
#include "storeerror.h"

namespace store {

namespace {

// The layout's name is both the schema and the table, giving "Nenga"."Nenga", so the connection
// must know the record's database under that name.
QString nengaTable()
{
    return QStringLiteral("\"%1\".\"%1\"").arg(nengaLayout().name);
}

QString addressTable()
{
    return QStringLiteral("\"%1\".\"%1\"").arg(jushoLayout().name);
}

// Expects 出, 受, 喪 and the memo in four adjacent columns from first on. Queries that select the
// year ahead of them pass 1, ReadMarks passes 0.
NengaMarks marksOf(const SqliteStatement &row, int first)
{
    return {row.columnInt(first) != 0, row.columnInt(first + 1) != 0, row.columnInt(first + 2) != 0,
            row.columnText(first + 3)};
}

// Resets a statement when the reading is done, also when it throws, so that
// no statement holds the files' read lock.
struct ResetAfter {
    SqliteStatement &statement;
    ~ResetAfter() { statement.reset(); }
};

} // namespace

// The reference points into the object's cache, so two users of the same statement share its
// bindings and its position. A reader must finish and reset it before anything else asks for it.
SqliteStatement &NengaRecord::statement(Statement which) const
{
    std::optional<SqliteStatement> &slot = m_statements[size_t(which)];
    if (slot)
        return *slot;
    QString sql;
    switch (which) {
    case ReadMarks:
        sql = QStringLiteral("SELECT \"Sousin\", \"Jusin\", \"Mochu\", \"Memo\" FROM %1 "
                             "WHERE \"MasterCounter\" = ? AND \"Nendo\" = ?")
                  .arg(nengaTable());
        break;
    case AddressExists:
        sql = QStringLiteral("SELECT 1 FROM %1 WHERE \"Counter\" = ?").arg(addressTable());
        break;
    case Upsert:
        // Address and year form the key, so storing the same pair again replaces all three marks
        // and the memo instead of adding a row.
        sql = QStringLiteral("INSERT INTO %1 (\"MasterCounter\", \"Nendo\", \"Sousin\", \"Jusin\", \"Mochu\", \"Memo\") "
                             "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (\"MasterCounter\", \"Nendo\") DO UPDATE SET "
                             "\"Sousin\" = excluded.\"Sousin\", \"Jusin\" = excluded.\"Jusin\", "
                             "\"Mochu\" = excluded.\"Mochu\", \"Memo\" = excluded.\"Memo\"")
                  .arg(nengaTable());
        break;
    case Remove:
        sql = QStringLiteral("DELETE FROM %1 WHERE \"MasterCounter\" = ? AND \"Nendo\" = ?").arg(nengaTable());
        break;
    case RecordedYears:
        sql = QStringLiteral("SELECT \"Nendo\", \"Sousin\", \"Jusin\", \"Mochu\", \"Memo\" FROM %1 "
                             "WHERE \"MasterCounter\" = ? ORDER BY \"Nendo\"")
                  .arg(nengaTable());
        break;
    case StatementCount:
        break;
    }
    // If preparing throws, the slot is still empty and the next call tries again.
    slot.emplace(m_db.prepare(sql));
    return *slot;
}

void NengaRecord::requireWritable() const
{
    if (!m_refusal.isEmpty())
        throw StoreError(m_refusal);
}

bool NengaRecord::addressExists(qint64 counter) const
{
    SqliteStatement &query = statement(AddressExists);
    const ResetAfter reset{query};
    query.bindInt(1, counter);
    return query.step();
}

NengaMarks NengaRecord::marks(qint64 counter, int nendo) const
{
    SqliteStatement &query = statement(ReadMarks);
    const ResetAfter reset{query};
    query.bindInt(1, counter);
    query.bindInt(2, nendo);
    // The result is built before the reset runs on leaving the function, so the row is still
    // current while it is read. No row means nothing recorded, which gives empty marks.
    return query.step() ? marksOf(query, 0) : NengaMarks{};
}

// Checks neither the refusal nor the address; callers do both first, inside their transaction.
void NengaRecord::store(qint64 counter, int nendo, const NengaMarks &marks)
{
    // Empty marks must not leave a row behind, since a row stands for something recorded. Deleting
    // one that does not exist does no harm.
    if (marks.isEmpty()) {
        SqliteStatement &remove = statement(Remove);
        remove.bindInt(1, counter);
        remove.bindInt(2, nendo);
        remove.run();
        return;
    }
    SqliteStatement &upsert = statement(Upsert);
    upsert.bindInt(1, counter);
    upsert.bindInt(2, nendo);
    upsert.bindInt(3, marks.sent);
    upsert.bindInt(4, marks.received);
    upsert.bindInt(5, marks.mourning);
    if (marks.memo.isEmpty())
        upsert.bindNull(6);
    else
        upsert.bindText(6, marks.memo);
    upsert.run();
}

void NengaRecord::setMarks(qint64 counter, int nendo, const NengaMarks &marks)
{
    requireWritable();
    // The address check and the write belong to one transaction, so both see the same state of the
    // book.
    SqliteTransaction transaction(m_db);
    if (!addressExists(counter))
        throw StoreError(QStringLiteral("この住所は住所録にありません。"));
    store(counter, nendo, marks);
    transaction.commit();
}

NengaMarks NengaRecord::setMark(qint64 counter, int nendo, NengaMark mark, bool on)
{
    requireWritable();
    SqliteTransaction transaction(m_db);
    if (!addressExists(counter))
        throw StoreError(QStringLiteral("この住所は住所録にありません。"));
    // Reading the current marks first keeps the other two and the memo, as store writes the whole
    // row. Clearing 出 on a row with nothing else leaves it empty, and store then deletes it.
    NengaMarks changed = marks(counter, nendo);
    switch (mark) {
    case NengaMark::Sent:
        changed.sent = on;
        break;
    case NengaMark::Received:
        changed.received = on;
        break;
    case NengaMark::Mourning:
        changed.mourning = on;
        break;
    }
    store(counter, nendo, changed);
    transaction.commit();
    return changed;
}

std::vector<NengaYear> NengaRecord::history(qint64 counter, int nendo, int years) const
{
    std::vector<NengaYear> result;
    for (int i = 0; i < years; ++i)
        result.push_back({nendo - i, {}});
    // The bounds match the slots made above, which keeps the index below in range. With nendo 2025
    // and 5 years, the slots run from 2025 to 2021, and a row for 2023 goes to index 2025 - 2023 =
    // 2. Row order does not matter.
    SqliteStatement query = m_db.prepare(
        QStringLiteral("SELECT \"Nendo\", \"Sousin\", \"Jusin\", \"Mochu\", \"Memo\" FROM %1 "
                       "WHERE \"MasterCounter\" = ? AND \"Nendo\" BETWEEN ? AND ?")
            .arg(nengaTable()));
    query.bindInt(1, counter);
    query.bindInt(2, nendo - years + 1);
    query.bindInt(3, nendo);
    while (query.step())
        result[size_t(nendo - query.columnInt(0))].marks = marksOf(query, 1);
    return result;
}

std::vector<NengaYear> NengaRecord::recordedYears(qint64 counter) const
{
    SqliteStatement &query = statement(RecordedYears);
    const ResetAfter reset{query};
    query.bindInt(1, counter);
    std::vector<NengaYear> result;
    while (query.step())
        result.push_back({int(query.columnInt(0)), marksOf(query, 1)});
    return result;
}

int NengaRecord::markSent(const std::vector<qint64> &counters, int nendo)
{
    requireWritable();
    SqliteTransaction transaction(m_db);
    // Selecting from the address table makes a missing address insert nothing. A new row gets only
    // 出; an existing one keeps its other marks and memo, and one already marked is left alone by
    // the last WHERE. The WHERE of the SELECT also keeps SQLite from reading ON as part of a join.
    SqliteStatement mark = m_db.prepare(
        QStringLiteral("INSERT INTO %1 (\"MasterCounter\", \"Nendo\", \"Sousin\", \"Jusin\", \"Mochu\") "
                       "SELECT \"Counter\", ?, 1, 0, 0 FROM %2 WHERE \"Counter\" = ? "
                       "ON CONFLICT (\"MasterCounter\", \"Nendo\") DO UPDATE SET \"Sousin\" = 1 WHERE \"Sousin\" = 0")
            .arg(nengaTable(), addressTable()));
    SqliteStatement changes = m_db.prepare(QStringLiteral("SELECT changes()"));
    int marked = 0;
    for (const qint64 counter : counters) {
        mark.bindInt(1, nendo);
        mark.bindInt(2, counter);
        mark.run();
        // changes() tells of the latest completed write, so it has to be read after each run. It
        // gives 1 for a gained mark and 0 for a missing or already marked address, so a counter
        // listed twice counts once.
        if (changes.step())
            marked += int(changes.columnInt(0));
        // Without the reset the next step would not evaluate changes() afresh.
        changes.reset();
    }
    transaction.commit();
    return marked;
}

NengaCounts countsAfterChange(NengaCounts counts, const NengaMarks &before, const NengaMarks &after)
{
    const auto tally = [](NengaCounts &c, const NengaMarks &m, int step) {
        c.sent += m.sent ? step : 0;
        c.received += m.received ? step : 0;
        c.mourning += m.mourning ? step : 0;
        c.replyNeeded += m.received && !m.sent ? step : 0;
        c.sentNotReceived += m.sent && !m.received ? step : 0;
    };
    // Taking the old marks out and adding the new ones lets unchanged marks cancel. Going from 受
    // alone to 受 with 出 leaves received as it was, raises sent by 1 and lowers replyNeeded by 1.
    tally(counts, before, -1);
    tally(counts, after, +1);
    return counts;
}

NengaCounts NengaRecord::counts(int nendo) const
{
    // Each comparison gives 1 or 0, so its total is a count of rows. total() gives zero for a year
    // without rows, where sum() would give NULL.
    SqliteStatement query = m_db.prepare(
        QStringLiteral("SELECT total(\"Sousin\" = 1), total(\"Jusin\" = 1), total(\"Mochu\" = 1), "
                       "total(\"Jusin\" = 1 AND \"Sousin\" = 0), total(\"Sousin\" = 1 AND \"Jusin\" = 0) "
                       "FROM %1 WHERE \"Nendo\" = ?")
            .arg(nengaTable()));
    query.bindInt(1, nendo);
    NengaCounts counts;
    if (query.step()) {
        counts.sent = int(query.columnInt(0));
        counts.received = int(query.columnInt(1));
        counts.mourning = int(query.columnInt(2));
        counts.replyNeeded = int(query.columnInt(3));
        counts.sentNotReceived = int(query.columnInt(4));
    }
    return counts;
}

// Takes the connection as an argument, so an address can be deleted without a NengaRecord object.
void NengaRecord::deleteRowsOf(SqliteDb &db, qint64 counter)
{
    SqliteStatement statement =
        db.prepare(QStringLiteral("DELETE FROM %1 WHERE \"MasterCounter\" = ?").arg(nengaTable()));
    statement.bindInt(1, counter);
    statement.run();
}

int NengaRecord::removeOrphans()
{
    requireWritable();
    // The inner query looks for the address of the row being tested, and the row goes only when
    // none is found. As one statement the delete is a transaction in itself.
    SqliteStatement remove = m_db.prepare(
        QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE \"Counter\" = %1.\"MasterCounter\")")
            .arg(nengaTable(), addressTable()));
    remove.run();
    // Must directly follow the delete, because another write on the connection would replace the
    // count.
    SqliteStatement changes = m_db.prepare(QStringLiteral("SELECT changes()"));
    return changes.step() ? int(changes.columnInt(0)) : 0;
}

} // namespace store
