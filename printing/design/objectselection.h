#pragma once

#include <QObject>
#include <vector>

namespace printing {

class DesignDocument;

// The selected objects, by index, kept right as objects are added, removed
// or restacked (a restack or a new definition clears it).
class ObjectSelection : public QObject {
    Q_OBJECT

public:
    explicit ObjectSelection(DesignDocument &document, QObject *parent = nullptr);

    const std::vector<int> &indices() const { return m_indices; } // ascending
    bool isEmpty() const { return m_indices.empty(); }
    bool contains(int index) const;
    // The one selected object, or -1 when none or several are.
    int single() const { return m_indices.size() == 1 ? m_indices.front() : -1; }

    void set(std::vector<int> indices);
    void clear() { set({}); }
    void toggle(int index);

Q_SIGNALS:
    void changed();

private:
    void inserted(int index);
    void removed(int index);

    std::vector<int> m_indices;
};

} // namespace printing
