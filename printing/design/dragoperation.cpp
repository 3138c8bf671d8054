/*
 * Works out where dragged objects go for a pointer position, without changing the document. move()
 * and resize() capture the objects, their common bounds and the snap targets at the start; to()
 * computes each step from that state alone, so snapping doesn't build up from one step to the
 * next.
 */
#include "dragoperation.h"

#include "designdocument.h"

namespace printing {

DragOperation::DragOperation(const DesignDocument &document, std::vector<int> indices, Handle handle, const QPointF &start)
    : m_indices(std::move(indices)), m_handle(handle), m_startPoint(start)
{
    for (int index : m_indices)
        m_start.push_back(document.object(index));
    m_startBounds = boundsOf(document.definition().objects, m_indices);
    m_targets = snapTargets(designArea(document.settings()), document.definition().objects, m_indices);
}

DragOperation DragOperation::move(const DesignDocument &document, std::vector<int> indices, const QPointF &start)
{
    return DragOperation(document, std::move(indices), Handle::None, start);
}

DragOperation DragOperation::resize(const DesignDocument &document, int index, Handle handle, const QPointF &start)
{
    return DragOperation(document, {index}, handle, start);
}

DragOperation::Step DragOperation::to(const QPointF &point, const SnapSettings &settings) const
{
    Step step;
    if (isResize()) {
        // The handle follows the pointer, kept where it was grabbed relative to it.
        const QPointF grabbed = handlePosition(m_start.front(), m_handle);
        // Pressed at (31, 21) on a handle at (30, 20), a pointer now at (36, 21) asks for (35, 20)
        // before snapping.
        const PointSnap snapped =
            snapPoint(grabbed + (point - m_startPoint), axesOf(m_handle), m_targets, settings);
        step.objects.push_back(resized(m_start.front(), m_handle, snapped.point));
        step.guides = snapped.guides;
        return step;
    }
    // The common bounds snap as one and yield a single offset, so the objects keep their distances
    // from each other.
    const SnapResult snapped = snapMove(m_startBounds, point - m_startPoint, m_targets, settings);
    for (const ReportObject &object : m_start)
        step.objects.push_back(translated(object, snapped.offset));
    step.guides = snapped.guides;
    return step;
}

} // namespace printing
