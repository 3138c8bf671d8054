/*
 * Creates the table, prepares one insert and then opens a transaction, all in the constructor;
 * append() binds and runs that insert for each row, and commit() must come last. One column list
 * drives the SQL, the byte sizes and the binding, which keeps the three in step.
 */
#include "zipaddrswriter.h"

#include "store/cp932.h"
#include "store/ziptablelayout.h"

#include <QStringList>

namespace yorimichi {

namespace {

// Columns filled from a line, with the 1-based field each one takes.
struct FieldColumn {
    const char16_t *column;
    int field;
};

// The order here is the parameter order; the length must match m_sizes, and no field may exceed
// kFieldsNeeded.
constexpr std::array<FieldColumn, 7> kFieldColumns{{
    {u"ZipCode", 3},
    {u"Todohuken", 7},
    {u"Sikutyoson", 8},
    {u"Tyoiki", 9},
    {u"TodohukenKana", 4},
    {u"SikutyosonKana", 5},
    {u"TyoikiKana", 6},
}};

store::SqliteStatement createTableAndPrepareInsert(store::SqliteDb &db)
{
    const store::TableLayout &layout = store::zipAddrsLayout();
    store::ensureTable(db, layout, QStringLiteral("main"));

    QStringList columns;
    QStringList marks;
    for (const FieldColumn &fc : kFieldColumns) {
        columns << QStringLiteral("\"%1\"").arg(QString::fromUtf16(fc.column));
        marks << QStringLiteral("?");
    }
    return db.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                          .arg(layout.name, columns.join(u", "), marks.join(u", ")));
}

} // namespace

// The declaration order of the members matters: m_insert is prepared on m_db, and at destruction
// the transaction goes before both.
ZipAddrsWriter::ZipAddrsWriter(const QString &databasePath)
    : m_db(databasePath), m_insert(createTableAndPrepareInsert(m_db)), m_transaction(m_db)
{
    for (size_t i = 0; i < kFieldColumns.size(); ++i)
        m_sizes[i] = store::zipAddrsLayout().column(QString::fromUtf16(kFieldColumns[i].column)).size;
}

void ZipAddrsWriter::append(const std::vector<QStringView> &fields)
{
    for (size_t i = 0; i < kFieldColumns.size(); ++i) {
        // ZipCode, field 3, comes from fields[2] and is bound as parameter 1.
        const QStringView field = fields[size_t(kFieldColumns[i].field - 1)];
        // Only borrowed: the text is bound (and copied) before the field goes.
        const QString text = QString::fromRawData(field.data(), field.size());
        m_insert.bindText(int(i) + 1, store::cp932::cutToBytes(text, m_sizes[i]));
    }
    m_insert.run();
}

void ZipAddrsWriter::commit()
{
    m_transaction.commit();
}

} // namespace yorimichi
