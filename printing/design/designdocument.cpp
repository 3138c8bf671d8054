/*
 * Holds the definition being designed and carries out the changes the undo commands ask for. Each
 * change is made in m_definition first and announced afterwards, the specific signals before
 * changed(), so a slot that reads the document sees the new state. The free functions separate the
 * settings from the objects and give the coordinates objects are placed in.
 */
#include "designdocument.h"

namespace printing {

ReportSettings settingsOf(const ReportDefinition &d)
{
    return ReportSettings{d.page, d.mainDataSource, d.labels, d.preview};
}

QPointF designOrigin(const ReportSettings &s)
{
    return s.labels ? s.labels->firstCell : s.page.printableArea().topLeft();
}

QRectF designArea(const ReportSettings &s)
{
    if (s.labels)
        return QRectF(QPointF(), s.labels->cellSize);
    // Object coordinates start at the origin, so the paper begins at its negative: with the
    // printable corner at (5, 5), the area starts at (-5, -5).
    return QRectF(-designOrigin(s), s.page.size());
}

DesignDocument::DesignDocument(ReportDefinition definition, QObject *parent)
    : QObject(parent), m_definition(std::move(definition))
{
}

void DesignDocument::insertObject(int index, ReportObject object)
{
    // index must lie between 0 and the object count; the count itself appends.
    m_definition.objects.insert(m_definition.objects.begin() + index, std::move(object));
    Q_EMIT objectInserted(index);
    Q_EMIT changed();
}

void DesignDocument::removeObject(int index)
{
    m_definition.objects.erase(m_definition.objects.begin() + index);
    Q_EMIT objectRemoved(index);
    Q_EMIT changed();
}

void DesignDocument::replaceObject(int index, ReportObject object)
{
    m_definition.objects.at(size_t(index)) = std::move(object);
    Q_EMIT objectChanged(index);
    Q_EMIT changed();
}

void DesignDocument::moveObjectInStack(int from, int to)
{
    ReportObject object = std::move(m_definition.objects.at(size_t(from)));
    m_definition.objects.erase(m_definition.objects.begin() + from);
    // to counts in the list already shortened by the erase, so the last place is the old count
    // minus one.
    m_definition.objects.insert(m_definition.objects.begin() + to, std::move(object));
    Q_EMIT objectsReset();
    Q_EMIT changed();
}

void DesignDocument::setSettings(const ReportSettings &s)
{
    m_definition.page = s.page;
    m_definition.mainDataSource = s.mainDataSource;
    m_definition.labels = s.labels;
    m_definition.preview = s.preview;
    Q_EMIT settingsChanged();
    Q_EMIT changed();
}

void DesignDocument::setDefinition(ReportDefinition definition)
{
    m_definition = std::move(definition);
    Q_EMIT objectsReset();
    Q_EMIT settingsChanged();
    Q_EMIT changed();
}

} // namespace printing
