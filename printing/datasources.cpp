/*
 * Lets reports read table rows through sources found by name. A run over all rows moves the
 * table's own cursor, so beginRun() and endRun() must enclose the moveToRow() calls: the first
 * ends a pending edit and notes the row, the second returns to it.
 */
#include "datasources.h"

#include "store/dataset.h"

namespace printing {

DatasetSource::DatasetSource(QString name, store::Dataset &table, Rows rows)
    : m_name(std::move(name)), m_table(table), m_rows(rows)
{
}

const store::TableLayout &DatasetSource::layout() const
{
    return m_table.layout();
}

bool DatasetSource::beginRun()
{
    // A closed table does not stop the run; rowCount() then gives 0.
    if (!m_table.isActive())
        return true;
    if (!m_table.checkBrowseMode())
        return false;
    m_rowBeforeRun = m_table.currentRowId();
    return true;
}

int DatasetSource::rowCount() const
{
    if (!m_table.isActive() || m_table.isEmpty())
        return 0;
    return m_rows == Rows::All ? m_table.recordCount() : 1;
}

bool DatasetSource::moveToRow(int row)
{
    if (m_rows == Rows::CurrentOnly)
        return true;
    // The cursor must also stand on the row asked for, or another row would print in its place.
    return m_table.moveTo(row) && m_table.currentIndex() == row;
}

void DatasetSource::endRun()
{
    // The user finds the record they were on, not the last one printed.
    if (m_rows == Rows::All && m_rowBeforeRun && m_table.isActive())
        m_table.locate(*m_rowBeforeRun);
    m_rowBeforeRun.reset();
}

QVariant DatasetSource::value(const QString &field) const
{
    // An empty table can still have a record being entered, whose values are readable.
    if (!m_table.isActive() || (m_table.isEmpty() && !m_table.isEditing()))
        return QVariant();
    return m_table.value(field);
}

ReportDataSource *DataSourceSet::find(const QString &name) const
{
    for (ReportDataSource *source : m_sources) {
        if (source->name() == name)
            return source;
    }
    return nullptr;
}

QString fieldText(const ReportDataSource &source, const QString &field)
{
    const int index = source.layout().columnIndex(field);
    // An unknown field prints as nothing.
    if (index < 0)
        return QString();
    const store::Column &column = source.layout().columns[size_t(index)];
    if (column.type == store::ColumnType::Graphic)
        return QString();
    return store::Dataset::textOf(column, source.value(field));
}

} // namespace printing
