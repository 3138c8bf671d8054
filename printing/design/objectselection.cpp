/*
 * Keeps a sorted, duplicate-free list of selected object indices in step with a document. set()
 * brings a new list into that form and emits changed() only when it differs; toggle() and clear()
 * go through it, while the document's insert and remove signals renumber the list directly.
 */
#include "objectselection.h"

#include "designdocument.h"

#include <algorithm>

namespace printing {

ObjectSelection::ObjectSelection(DesignDocument &document, QObject *parent) : QObject(parent)
{
    connect(&document, &DesignDocument::objectInserted, this, &ObjectSelection::inserted);
    connect(&document, &DesignDocument::objectRemoved, this, &ObjectSelection::removed);
    connect(&document, &DesignDocument::objectsReset, this, &ObjectSelection::clear);
}

bool ObjectSelection::contains(int index) const
{
    return std::binary_search(m_indices.begin(), m_indices.end(), index);
}

void ObjectSelection::set(std::vector<int> indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (indices == m_indices)
        return;
    m_indices = std::move(indices);
    Q_EMIT changed();
}

void ObjectSelection::toggle(int index)
{
    std::vector<int> next = m_indices;
    const auto at = std::find(next.begin(), next.end(), index);
    if (at == next.end())
        next.push_back(index);
    else
        next.erase(at);
    set(std::move(next));
}

void ObjectSelection::inserted(int index)
{
    bool moved = false;
    // Indices at or above the insertion point move up one: {1, 3} with an insert at 2 becomes {1,
    // 4}. The order holds without sorting.
    for (int &i : m_indices) {
        if (i >= index) {
            ++i;
            moved = true;
        }
    }
    if (moved)
        Q_EMIT changed();
}

void ObjectSelection::removed(int index)
{
    std::vector<int> next;
    // The removed index drops out and higher ones close the gap: {1, 3} without object 1 becomes
    // {2}.
    for (int i : m_indices) {
        if (i != index)
            next.push_back(i > index ? i - 1 : i);
    }
    if (next != m_indices) {
        m_indices = std::move(next);
        Q_EMIT changed();
    }
}

} // namespace printing
