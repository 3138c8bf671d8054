#pragma once

#include "objectgeometry.h"
#include "snapping.h"

#include <vector>

namespace printing {

class DesignDocument;

// One drag of the mouse in the designer: moving the selected objects, or one
// object's handle. It remembers where everything stood when the button went
// down, so each step places the objects from there (snapped), and the steps
// of one drag make one command.
class DragOperation {
public:
    static DragOperation move(const DesignDocument &document, std::vector<int> indices, const QPointF &start);
    static DragOperation resize(const DesignDocument &document, int index, Handle handle, const QPointF &start);

    bool isResize() const { return m_handle != Handle::None; }
    Handle handle() const { return m_handle; }
    const std::vector<int> &indices() const { return m_indices; }

    struct Step {
        std::vector<ReportObject> objects; // for indices(), in order
        std::vector<Guide> guides;
    };
    // The objects with the pointer at point; snapping off when settings say so.
    Step to(const QPointF &point, const SnapSettings &settings) const;

private:
    DragOperation(const DesignDocument &document, std::vector<int> indices, Handle handle, const QPointF &start);

    std::vector<int> m_indices;
    std::vector<ReportObject> m_start;
    Handle m_handle;
    QPointF m_startPoint;
    QRectF m_startBounds;
    SnapTargets m_targets;
};

} // namespace printing
