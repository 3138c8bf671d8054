#include "rowindex.h"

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
        if (stored.typeId() == QMetaType::Double || wanted.typeId() == QMetaType::Double)
            return stored.toDouble() == wanted.toDouble();
        return stored.toLongLong() == wanted.toLongLong();
    }
    if (wanted.typeId() == QMetaType::QString)
        return stored.typeId() == QMetaType::QString && stored.toString() == wanted.toString();
    return false;
}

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

void RowIndex::rebind(SqliteDb &db, QString table)
{
    m_db = &db;
    m_table = std::move(table);
}

quint32 RowIndex::Held::idOf(const QVariant &value)
{
    // Selection columns hold a handful of values: marks, destinations.
    for (size_t i = distinct.size(); i-- > 0;) {
        if (sameStored(distinct[i], value))
            return quint32(i);
    }
    distinct.push_back(value);
    distinctText.push_back(value.typeId() == QMetaType::QString ? value.toString().toUtf8() : QByteArray());
    return quint32(distinct.size() - 1);
}

quint32 RowIndex::Held::idAt(const SqliteStatement &row, int column)
{
    // The common kinds are matched as stored, without making a value first.
    switch (row.columnType(column)) {
    case SQLITE_INTEGER: {
        const qint64 number = row.columnInt(column);
        for (size_t i = distinct.size(); i-- > 0;) {
            if (distinct[i].typeId() == QMetaType::LongLong && distinct[i].toLongLong() == number)
                return quint32(i);
        }
        return idOf(QVariant(number));
    }
    case SQLITE_TEXT: {
        const QByteArrayView bytes = row.columnBytes(column);
        for (size_t i = distinct.size(); i-- > 0;) {
            if (distinct[i].typeId() == QMetaType::QString && distinctText[i] == bytes)
                return quint32(i);
        }
        distinct.push_back(QString::fromUtf8(bytes));
        distinctText.push_back(bytes.toByteArray());
        return quint32(distinct.size() - 1);
    }
    default:
        return idOf(row.columnValue(column));
    }
}

QString RowIndex::selectList() const
{
    QStringList names{QStringLiteral("rowid"), u'"' + m_orderColumn + u'"'};
    for (const Held &held : m_held)
        names << u'"' + held.name + u'"';
    return names.join(QStringLiteral(", "));
}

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

bool RowIndex::before(quint32 a, quint32 b) const
{
    const Entry &left = m_entries[a];
    const Entry &right = m_entries[b];
    const int order = keyOf(left).compare(keyOf(right));
    return order != 0 ? order < 0 : left.rowId < right.rowId;
}

void RowIndex::build()
{
    m_entries.clear();
    m_order.clear();
    m_slotOf.clear();
    m_slotLookupMade = false;
    m_keys.clear();
    for (Held &held : m_held) {
        held.distinct.clear();
        held.distinctText.clear();
        held.valueOf.clear();
    }
    // Many people share a reading: each distinct one gets its key once, and
    // its place among the distinct keys orders all rows that have it.
    struct Distinct {
        quint32 keyOffset;
        quint32 keyLength;
    };
    std::vector<Distinct> distinct;
    std::vector<quint32> distinctOf;
    QHash<QByteArray, quint32> textKeys; // by the text's stored bytes
    auto distinctFor = [&](const SqliteStatement &row, int column) {
        const bool text = row.columnType(column) == SQLITE_TEXT;
        if (text) {
            const QByteArrayView bytes = row.columnBytes(column);
            const auto it = textKeys.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
            if (it != textKeys.constEnd())
                return *it;
        }
        Distinct key;
        key.keyOffset = appendKey(row.columnValue(column), key.keyLength);
        distinct.push_back(key);
        const auto id = quint32(distinct.size() - 1);
        if (text)
            textKeys.insert(row.columnBytes(column).toByteArray(), id);
        return id;
    };

    // Room for every row at once; the highest row id is found without a scan.
    {
        SqliteStatement highest = m_db->prepare(QStringLiteral("SELECT max(rowid) FROM %1").arg(m_table));
        const qint64 rows = highest.step() ? std::clamp<qint64>(highest.columnInt(0), 0, 4'000'000) : 0;
        m_entries.reserve(size_t(rows));
        distinctOf.reserve(size_t(rows));
        for (Held &held : m_held)
            held.valueOf.reserve(size_t(rows));
    }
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
    for (size_t slot = 0; slot < m_entries.size(); ++slot)
        ++start[rankOf[distinctOf[slot]] + 1];
    for (size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    m_order.resize(m_entries.size());
    for (size_t slot = 0; slot < m_entries.size(); ++slot)
        m_order[start[rankOf[distinctOf[slot]]]++] = quint32(slot);
    m_built = true;
}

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
    for (const QString &name : missing)
        m_held.push_back({name, {}, {}, std::vector<quint32>(m_entries.size(), 0)});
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
        if (it == m_slotOf.constEnd())
            continue;
        for (size_t m = 0; m < missing.size(); ++m) {
            Held &held = m_held[first + m];
            held.valueOf[*it] = held.idAt(query, int(m) + 1);
        }
    }
}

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
    m_entries.push_back(entry);
    m_slotOf.insert(rowId, slot); // made by remove() above
    for (size_t h = 0; h < m_held.size(); ++h)
        m_held[h].valueOf.push_back(m_held[h].idOf(query.columnValue(int(h) + 2)));
    const auto at = std::lower_bound(m_order.begin(), m_order.end(), slot,
                                     [this](quint32 a, quint32 b) { return before(a, b); });
    m_order.insert(at, slot);
}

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

} // namespace store
