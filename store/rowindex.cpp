/*
 * Keeps a table's rows in sorted order in memory. build() scans the table, turns order values into
 * byte keys and fills m_order with slots; a slot indexes m_entries and each held column's valueOf
 * alike, so these arrays must grow together. refresh() and remove() change the order one row at a
 * time and leave old slots and key bytes behind. select() walks the order, testing small value ids
 * instead of values. writeTo() packs the live rows, and readFrom() checks such bytes before the
 * index counts as built.
 */
#include "rowindex.h"

#include "boundedbytes.h"
#include "japanesesortkey.h"
#include "sqlitedb.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace store {

namespace {

// The first byte of a key places the kinds of value as SQLite orders them.
constexpr char kNullKey = '\x00';
constexpr char kTextKey = '\x01';
constexpr char kBlobKey = '\x02';

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Whether SQLite holds the stored value equal to a filter's value. A filter
// compares a number (true and false are 1 and 0) with a column of numbers, or
// a text with a column of texts by their bytes; NULL equals nothing, and a
// number never equals a text or a blob.
bool sqliteEquals(const QVariant &stored, const QVariant &wanted)
{
    if (stored.isNull() || !stored.isValid())
        return false;
    if (isNumber(wanted)) {
        if (!isNumber(stored))
            return false;
        // A real on either side makes this a comparison of doubles, so a stored 1.0 equals a
        // wanted 1. Two whole numbers are compared in 64 bits, since doubles hold integers exactly
        // only up to 2^53.
        if (stored.typeId() == QMetaType::Double || wanted.typeId() == QMetaType::Double)
            return stored.toDouble() == wanted.toDouble();
        return stored.toLongLong() == wanted.toLongLong();
    }
    if (wanted.typeId() == QMetaType::QString)
        return stored.typeId() == QMetaType::QString && stored.toString() == wanted.toString();
    return false;
}

// Unlike sqliteEquals(), this matches NULL with NULL and wants equal types, so an integer 1 and a
// real 1.0 get separate ids. Which ids a filter accepts is settled later, in select().
bool sameStored(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

} // namespace

RowIndex::RowIndex(SqliteDb &db, QString table, QString orderColumn)
    : m_db(&db), m_table(std::move(table)), m_orderColumn(std::move(orderColumn))
{
}

// Entries, order and keys stay; just later queries use the new connection and name. The new table
// must therefore hold the same rows, and db must outlive its use here.
void RowIndex::rebind(SqliteDb &db, QString table)
{
    m_db = &db;
    m_table = std::move(table);
}

// The three vectors run parallel, and the position in them is the value's id. Duplicates are not
// looked for: idOf() and idAt() search first, while readFrom() needs each value at the position it
// was written in.
quint32 RowIndex::Held::append(const QVariant &value)
{
    distinct.push_back(value);
    distinctText.push_back(value.typeId() == QMetaType::QString ? value.toString().toUtf8() : QByteArray());
    distinctInteger.push_back(value.typeId() == QMetaType::LongLong ? std::optional(value.toLongLong()) : std::nullopt);
    return quint32(distinct.size() - 1);
}

void RowIndex::Held::clear()
{
    distinct.clear();
    distinctText.clear();
    distinctInteger.clear();
    valueOf.clear();
}

quint32 RowIndex::Held::idOf(const QVariant &value)
{
    // Selection columns hold a handful of values: marks, destinations.
    for (size_t i = distinct.size(); i-- > 0;) {
        if (sameStored(distinct[i], value))
            return quint32(i);
    }
    return append(value);
}

quint32 RowIndex::Held::idAt(const SqliteStatement &row, int column)
{
    // The common kinds are matched as stored, without making a value first.
    switch (row.columnType(column)) {
    case SQLITE_INTEGER: {
        const qint64 number = row.columnInt(column);
        for (size_t i = distinct.size(); i-- > 0;) {
            if (distinctInteger[i] == number)
                return quint32(i);
        }
        return append(QVariant(number));
    }
    case SQLITE_TEXT: {
        const QByteArrayView bytes = row.columnBytes(column);
        for (size_t i = distinct.size(); i-- > 0;) {
            // distinctText is also empty for values that are not text, so without the type check
            // an empty text could get a NULL's id.
            if (distinct[i].typeId() == QMetaType::QString && distinctText[i] == bytes)
                return quint32(i);
        }
        return append(QString::fromUtf8(bytes));
    }
    default:
        return idOf(row.columnValue(column));
    }
}

// Sets the column positions that build() and refresh() read by: 0 is the row id, 1 the order
// column, and h + 2 the held column m_held[h].
QString RowIndex::selectList() const
{
    QStringList names{QStringLiteral("rowid"), u'"' + m_orderColumn + u'"'};
    for (const Held &held : m_held)
        names << u'"' + held.name + u'"';
    return names.join(QStringLiteral(", "));
}

// Adds the key at the end of m_keys and returns its offset, which stays valid when the buffer
// grows; length includes the kind byte. Keys of replaced rows stay in the buffer until clearAll().
quint32 RowIndex::appendKey(const QVariant &value, quint32 &length)
{
    const size_t start = m_keys.size();
    if (value.isNull() || !value.isValid()) {
        m_keys += kNullKey;
    } else if (value.typeId() == QMetaType::QByteArray) {
        m_keys += kBlobKey;
        const QByteArray bytes = value.toByteArray();
        m_keys.append(bytes.constData(), size_t(bytes.size()));
    } else {
        m_keys += kTextKey;
        m_keyMaker.appendKey(value.toString(), m_keys);
    }
    length = quint32(m_keys.size() - start);
    return quint32(start);
}

std::string_view RowIndex::keyOf(const Entry &entry) const
{
    return std::string_view(m_keys).substr(entry.keyOffset, entry.keyLength);
}

// string_view compares chars as unsigned bytes, and a key that is the beginning of another comes
// first. The row id settles ties, so two different rows never rank equal and one set of rows has
// exactly one order.
bool RowIndex::before(quint32 a, quint32 b) const
{
    const Entry &left = m_entries[a];
    const Entry &right = m_entries[b];
    const int order = keyOf(left).compare(keyOf(right));
    return order != 0 ? order < 0 : left.rowId < right.rowId;
}

namespace {

// The distinct readings of a table, by their stored bytes: an open-addressing
// table of ids, each reading's bytes kept once in one buffer. Many people
// share a reading, and most rows only look theirs up.
class DistinctTexts {
public:
    // The capacity is a power of two, so that hash & mask picks a slot, and at least twice the
    // expected count: for 1000 expected, 256 doubles up to 2048.
    explicit DistinctTexts(size_t expected)
    {
        size_t capacity = 256;
        while (capacity < expected * 2)
            capacity *= 2;
        m_slots.assign(capacity, Slot{});
    }

    // The id given to text when it was first seen; newId when that is now.
    quint32 idOf(QByteArrayView text, quint32 newId)
    {
        const auto hash = quint32(qHash(text));
        const size_t mask = m_slots.size() - 1;
        // Probes from the hash's place, wrapping round. The loop ends because at least half of the
        // slots are free after each insertion.
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot &slot = m_slots[at];
            if (slot.entry == 0) {
                m_entries.push_back({quint32(m_bytes.size()), quint32(text.size()), newId});
                m_bytes.append(text.data(), size_t(text.size()));
                slot = {hash, quint32(m_entries.size())};
                if (m_entries.size() * 2 > m_slots.size())
                    grow();
                return newId;
            }
            if (slot.hash != hash)
                continue;
            const Entry &entry = m_entries[slot.entry - 1];
            if (std::string_view(m_bytes).substr(entry.offset, entry.length)
                == std::string_view(text.data(), size_t(text.size())))
                return entry.id;
        }
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 entry = 0; // index + 1; 0 is a free slot
    };
    struct Entry {
        quint32 offset;
        quint32 length;
        quint32 id;
    };
    // Moves the used slots by their kept hash without reading the texts again. The entries are
    // already distinct, so the first free slot will do.
    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot &slot : old) {
            if (slot.entry == 0)
                continue;
            size_t at = slot.hash & mask;
            while (m_slots[at].entry != 0)
                at = (at + 1) & mask;
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
    std::string m_bytes;
};

} // namespace

// The names in m_held remain, so a following build() reads the same columns again. readFrom()
// empties m_held itself, as it takes the columns from the bytes.
void RowIndex::clearAll()
{
    m_built = false;
    m_entries.clear();
    m_order.clear();
    m_slotOf.clear();
    m_slotLookupMade = false;
    m_keys.clear();
    for (Held &held : m_held)
        held.clear();
}

void RowIndex::build()
{
    clearAll();
    // Room for every row at once; the highest row id is found without a scan.
    size_t rows = 0;
    {
        SqliteStatement highest = m_db->prepare(QStringLiteral("SELECT max(rowid) FROM %1").arg(m_table));
        // Gaps between row ids can make the highest far larger than the number of rows, so it is
        // capped at 4,000,000. It only sizes the reserves: more rows than that still load.
        rows = highest.step() ? size_t(std::clamp<qint64>(highest.columnInt(0), 0, 4'000'000)) : 0;
    }
    // Each distinct reading gets its key once, and its place among the
    // distinct keys orders all rows that have it.
    struct Distinct {
        quint32 keyOffset;
        quint32 keyLength;
    };
    std::vector<Distinct> distinct;
    std::vector<quint32> distinctOf;
    DistinctTexts texts(rows / 4);
    m_entries.reserve(rows);
    distinctOf.reserve(rows);
    for (Held &held : m_held)
        held.valueOf.reserve(rows);
    m_keys.reserve(rows * 8);
    // Gives the position in distinct of the row's order value. The id offered is the next free
    // position, so getting it back from idOf() means a new text, whose key is made now. Values
    // other than text are not looked up: each adds an item of its own, and equal keys are joined
    // when ranks are given.
    auto distinctFor = [&](const SqliteStatement &row, int column) {
        const bool text = row.columnType(column) == SQLITE_TEXT;
        const auto id = quint32(distinct.size());
        if (text) {
            if (const quint32 known = texts.idOf(row.columnBytes(column), id); known != id)
                return known;
        }
        Distinct key;
        key.keyOffset = appendKey(row.columnValue(column), key.keyLength);
        distinct.push_back(key);
        return id;
    };

    // In row id order, so rows of equal rank need no sorting among themselves.
    SqliteStatement query = m_db->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(selectList(), m_table));
    while (query.step()) {
        Entry entry;
        entry.rowId = query.columnInt(0);
        const quint32 id = distinctFor(query, 1);
        entry.keyOffset = distinct[id].keyOffset;
        entry.keyLength = distinct[id].keyLength;
        m_entries.push_back(entry);
        distinctOf.push_back(id);
        for (size_t h = 0; h < m_held.size(); ++h)
            m_held[h].valueOf.push_back(m_held[h].idAt(query, int(h) + 2));
    }

    // Sorts the distinct keys, not the rows. The sort need not be stable, because equal keys get
    // the same rank below.
    std::vector<quint32> byKey(distinct.size());
    for (size_t i = 0; i < byKey.size(); ++i)
        byKey[i] = quint32(i);
    auto keyAt = [&](quint32 id) { return std::string_view(m_keys).substr(distinct[id].keyOffset, distinct[id].keyLength); };
    std::sort(byKey.begin(), byKey.end(), [&](quint32 a, quint32 b) { return keyAt(a) < keyAt(b); });
    // Texts the collation holds equal share a rank.
    std::vector<quint32> rankOf(distinct.size());
    quint32 rank = 0;
    for (size_t i = 0; i < byKey.size(); ++i) {
        if (i > 0 && keyAt(byKey[i]) != keyAt(byKey[i - 1]))
            ++rank;
        rankOf[byKey[i]] = rank;
    }
    // A counting sort by rank keeps the row id order within each rank.
    std::vector<quint32> start(size_t(rank) + 2, 0);
    // Counts go one place up, so that after the summing start[r] is the first position of rank r.
    // For slots of ranks 1, 0, 1 the counts are 0, 1, 2 and the sums 0, 1, 3.
    for (size_t slot = 0; slot < m_entries.size(); ++slot)
        ++start[rankOf[distinctOf[slot]] + 1];
    for (size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    m_order.resize(m_entries.size());
    // Each placement moves its rank's start on by one. In the example slot 0 goes to position 1,
    // slot 1 to 0 and slot 2 to 2, so m_order is 1, 0, 2.
    for (size_t slot = 0; slot < m_entries.size(); ++slot)
        m_order[start[rankOf[distinctOf[slot]]]++] = quint32(slot);
    m_built = true;
}

// Made from m_order, so slots of removed rows do not get in. Afterwards remove() and refresh()
// keep it in step until clearAll() drops it.
void RowIndex::ensureSlotLookup()
{
    if (m_slotLookupMade)
        return;
    m_slotLookupMade = true;
    m_slotOf.reserve(qsizetype(m_entries.size()));
    for (quint32 slot : m_order)
        m_slotOf.insert(m_entries[slot].rowId, slot);
}

RowIndex::Held *RowIndex::heldColumn(const QString &name)
{
    for (Held &held : m_held) {
        if (held.name == name)
            return &held;
    }
    return nullptr;
}

void RowIndex::hold(const std::vector<QString> &columns)
{
    std::vector<QString> missing;
    for (const QString &name : columns) {
        if (!heldColumn(name) && std::find(missing.begin(), missing.end(), name) == missing.end())
            missing.push_back(name);
    }
    if (missing.empty())
        return;
    const size_t first = m_held.size();
    // Every existing slot gets an id at once, 0 until its row is read. Before build() there are no
    // slots, so just the name is noted here.
    for (const QString &name : missing)
        m_held.push_back({name, {}, {}, {}, std::vector<quint32>(m_entries.size(), 0)});
    if (!m_built)
        return;
    ensureSlotLookup();
    for (size_t h = first; h < m_held.size(); ++h) {
        // A slot of a deleted row keeps the first value; no order holds it.
        m_held[h].idOf(QVariant());
    }
    QStringList names{QStringLiteral("rowid")};
    for (const QString &name : missing)
        names << u'"' + name + u'"';
    SqliteStatement query = m_db->prepare(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), m_table));
    while (query.step()) {
        const auto it = m_slotOf.constFind(query.columnInt(0));
        // The query has no condition, so it can bring a row the index was not told of. That row
        // has no slot and is passed over.
        if (it == m_slotOf.constEnd())
            continue;
        for (size_t m = 0; m < missing.size(); ++m) {
            Held &held = m_held[first + m];
            held.valueOf[*it] = held.idAt(query, int(m) + 1);
        }
    }
}

// Takes the row out of the lookup and the order but leaves its entry, key and held ids, so that
// the other slot numbers stay valid. An unknown row id is ignored. The cost grows with the number
// of rows.
void RowIndex::remove(qint64 rowId)
{
    ensureSlotLookup();
    const auto it = m_slotOf.find(rowId);
    if (it == m_slotOf.end())
        return;
    const quint32 slot = *it;
    m_slotOf.erase(it);
    m_order.erase(std::find(m_order.begin(), m_order.end(), slot));
}

// A changed row is taken out and put in again under a new slot, since its new order value may move
// it. Before build() nothing is done, as the scan will read the row anyway.
void RowIndex::refresh(qint64 rowId)
{
    if (!m_built)
        return;
    remove(rowId);
    SqliteStatement query = m_db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(selectList(), m_table));
    query.bindInt(1, rowId);
    if (!query.step())
        return;
    Entry entry;
    entry.rowId = rowId;
    entry.keyOffset = appendKey(query.columnValue(1), entry.keyLength);
    const auto slot = quint32(m_entries.size());
    // Must come before the search below, because before() reads the new row's key from
    // m_entries[slot].
    m_entries.push_back(entry);
    m_slotOf.insert(rowId, slot); // made by remove() above
    for (size_t h = 0; h < m_held.size(); ++h)
        m_held[h].valueOf.push_back(m_held[h].idOf(query.columnValue(int(h) + 2)));
    // The row's old slot is already out of m_order, so one place is right: row 5 goes between rows
    // 3 and 9 when all three share a key.
    const auto at = std::lower_bound(m_order.begin(), m_order.end(), slot,
                                     [this](quint32 a, quint32 b) { return before(a, b); });
    m_order.insert(at, slot);
}

// Each column must have been given to hold() before, and values must be as long as columns. A row
// has to pass all conditions; with no columns, every row passes.
void RowIndex::select(const std::vector<QString> &columns, const std::vector<QVariant> &values,
                      std::vector<qint64> &rowIds) const
{
    // Each condition becomes a table of which distinct values pass it.
    struct Test {
        const std::vector<quint32> *valueOf;
        std::vector<char> passes;
    };
    std::vector<Test> tests;
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto held = std::find_if(m_held.begin(), m_held.end(), [&](const Held &h) { return h.name == columns[i]; });
        Q_ASSERT(held != m_held.end());
        Test test{&held->valueOf, std::vector<char>(held->distinct.size())};
        // Each distinct value is compared once, however many rows have it. With 0 and 1 held in
        // that order and 1 wanted, passes is {0, 1}, and a row then costs one lookup per
        // condition.
        for (size_t v = 0; v < held->distinct.size(); ++v)
            test.passes[v] = sqliteEquals(held->distinct[v], values[i]);
        tests.push_back(std::move(test));
    }
    rowIds.clear();
    rowIds.reserve(m_order.size());
    for (quint32 slot : m_order) {
        bool passes = true;
        for (const Test &test : tests) {
            if (!test.passes[(*test.valueOf)[slot]]) {
                passes = false;
                break;
            }
        }
        if (passes)
            rowIds.push_back(m_entries[slot].rowId);
    }
}

namespace {

// The kinds of value a held column holds: what SQLite stores.
enum class ValueTag : quint8 { Null = 0, Integer = 1, Real = 2, Text = 3, Blob = 4 };

// Writes the tag, then the value in the form the tag implies; NULL has no more than its tag.
// readValue() depends on the same pairs and tag numbers.
void writeValue(ByteWriter &out, const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        out.number(quint8(ValueTag::Null));
    } else if (value.typeId() == QMetaType::LongLong) {
        out.number(quint8(ValueTag::Integer));
        out.number(value.toLongLong());
    } else if (value.typeId() == QMetaType::Double) {
        out.number(quint8(ValueTag::Real));
        out.number(value.toDouble());
    } else if (value.typeId() == QMetaType::QByteArray) {
        out.number(quint8(ValueTag::Blob));
        out.bytes(value.toByteArray());
    } else {
        out.number(quint8(ValueTag::Text));
        out.text(value.toString());
    }
}

bool readValue(ByteReader &in, QVariant &value)
{
    quint8 tag = 0;
    if (!in.number(tag))
        return false;
    switch (ValueTag(tag)) {
    case ValueTag::Null:
        value = QVariant();
        return true;
    case ValueTag::Integer: {
        qint64 number = 0;
        if (!in.number(number))
            return false;
        value = QVariant(number);
        return true;
    }
    case ValueTag::Real: {
        double number = 0;
        if (!in.number(number))
            return false;
        value = QVariant(number);
        return true;
    }
    case ValueTag::Text: {
        QString text;
        if (!in.text(text))
            return false;
        value = QVariant(text);
        return true;
    }
    case ValueTag::Blob: {
        QByteArray bytes;
        if (!in.bytes(bytes))
            return false;
        value = QVariant(bytes);
        return true;
    }
    }
    return in.fail();
}

// A column name as the tables have them; only such a name from a kept file
// is put into a query.
bool isPlainName(const QString &name)
{
    // With just these characters a name cannot end the double quotes that selectList() and hold()
    // put round it.
    return !name.isEmpty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

} // namespace

std::vector<QString> RowIndex::heldColumns() const
{
    std::vector<QString> names;
    for (const Held &held : m_held)
        names.push_back(held.name);
    return names;
}

// Slots are renumbered by their place: an m_order of 4, 0, 2 is written as 0, 1, 2, with the
// entries moved to match. The index itself does not change. readFrom() must read the parts in the
// same sequence.
void RowIndex::writeTo(ByteWriter &out) const
{
    Q_ASSERT(m_built);
    // Written compact, the live rows in order: what rows stored, changed and
    // deleted in a run left behind is not carried from run to run.
    std::vector<Entry> entries;
    std::string keys;
    entries.reserve(m_order.size());
    std::vector<quint32> order(m_order.size());
    for (size_t i = 0; i < m_order.size(); ++i) {
        Entry entry = m_entries[m_order[i]];
        const std::string_view key = keyOf(entry);
        // Rows of one reading are neighbours in order, and share its key.
        if (!entries.empty() && key == std::string_view(keys).substr(entries.back().keyOffset, entries.back().keyLength)) {
            entry.keyOffset = entries.back().keyOffset;
        } else {
            entry.keyOffset = quint32(keys.size());
            keys.append(key);
        }
        entries.push_back(entry);
        order[i] = quint32(i);
    }
    out.text(m_orderColumn);
    out.array(entries.data(), entries.size());
    out.array(order.data(), order.size());
    out.array(keys.data(), keys.size());
    out.number(quint32(m_held.size()));
    std::vector<quint32> valueOf(m_order.size());
    for (const Held &held : m_held) {
        out.text(held.name);
        out.number(quint64(held.distinct.size()));
        for (const QVariant &value : held.distinct)
            writeValue(out, value);
        // Follows the renumbering of the slots. The value ids stay, as the distinct list is
        // written whole and in its order.
        for (size_t i = 0; i < m_order.size(); ++i)
            valueOf[i] = held.valueOf[m_order[i]];
        out.array(valueOf.data(), valueOf.size());
    }
}

// The held columns come from the bytes, so those held before are dropped and may need hold()
// again. m_built is set last, after all checks.
bool RowIndex::readFrom(ByteReader &in)
{
    clearAll();
    m_held.clear();
    auto refuse = [this, &in] {
        in.fail();
        clearAll();
        m_held.clear();
        return false;
    };
    QString orderColumn;
    std::vector<char> keys;
    if (!in.text(orderColumn) || orderColumn != m_orderColumn || !in.array(m_entries) || !in.array(m_order)
        || !in.array(keys))
        return refuse();
    m_keys.assign(keys.begin(), keys.end());
    // Written compact: every slot a live row, each in the order once.
    if (m_order.size() != m_entries.size())
        return refuse();
    std::vector<qint64> rowIds;
    rowIds.reserve(m_entries.size());
    for (const Entry &entry : m_entries) {
        if (entry.rowId == 0 || quint64(entry.keyOffset) + entry.keyLength > m_keys.size())
            return refuse();
        rowIds.push_back(entry.rowId);
    }
    // Sorting makes equal row ids neighbours. A row id found twice would come out of select()
    // twice, while the lookup can hold one slot for it.
    std::sort(rowIds.begin(), rowIds.end());
    if (std::adjacent_find(rowIds.begin(), rowIds.end()) != rowIds.end())
        return refuse();
    // In an order that the keys and row ids confirm.
    std::vector<char> seen(m_entries.size(), 0);
    for (size_t i = 0; i < m_order.size(); ++i) {
        const quint32 slot = m_order[i];
        // With equal sizes, no slot out of range and none seen twice, each slot is in the order
        // exactly once. The range check must come first, as it guards seen[slot].
        if (slot >= m_entries.size() || seen[slot])
            return refuse();
        seen[slot] = 1;
        // refresh() finds its place by binary search, which needs m_order sorted by before().
        if (i > 0 && !before(m_order[i - 1], slot))
            return refuse();
    }
    quint32 heldCount = 0;
    if (!in.number(heldCount) || heldCount > 64)
        return refuse();
    for (quint32 h = 0; h < heldCount; ++h) {
        Held held;
        quint64 distinctCount = 0;
        // A value takes one byte at least: its tag.
        if (!in.text(held.name) || !isPlainName(held.name) || heldColumn(held.name) || !in.count(distinctCount, 1))
            return refuse();
        for (quint64 v = 0; v < distinctCount; ++v) {
            QVariant value;
            if (!readValue(in, value))
                return refuse();
            // append() and not idOf(): a repeated value must still take its own position, or later
            // ids would point at the wrong values.
            held.append(value);
        }
        if (!in.array(held.valueOf) || held.valueOf.size() != m_entries.size())
            return refuse();
        for (quint32 id : held.valueOf) {
            // select() uses these ids as indexes without a check of its own, so they must be in
            // range here.
            if (id >= distinctCount)
                return refuse();
        }
        m_held.push_back(std::move(held));
    }
    m_built = true;
    return true;
}

} // namespace store
