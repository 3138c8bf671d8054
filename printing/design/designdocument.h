#pragma once

#include "printing/reportmodel.h"

#include <QObject>
#include <QUndoStack>

namespace printing {

// A report's settings apart from its objects: what the page panel edits.
struct ReportSettings {
    PageSetup page;
    QString mainDataSource;
    std::optional<LabelSheet> labels;
    PreviewSettings preview;
    bool operator==(const ReportSettings &) const = default;
};

ReportSettings settingsOf(const ReportDefinition &definition);

// Where the objects of a definition are placed from, on the paper: the corner
// of the printable area, or of the first label of a label sheet.
QPointF designOrigin(const ReportSettings &settings);
// The area whose centre the alignment guides offer, in object coordinates:
// the paper, or the label.
QRectF designArea(const ReportSettings &settings);

// The definition the designer edits. Every change is a command on the undo
// stack, and the commands change the document only through the calls below,
// which tell the views what changed.
class DesignDocument : public QObject {
    Q_OBJECT

public:
    explicit DesignDocument(ReportDefinition definition, QObject *parent = nullptr);

    const ReportDefinition &definition() const { return m_definition; }
    int objectCount() const { return int(m_definition.objects.size()); }
    const ReportObject &object(int index) const { return m_definition.objects.at(size_t(index)); }
    ReportSettings settings() const { return settingsOf(m_definition); }
    QPointF origin() const { return designOrigin(settings()); }
    QUndoStack &undoStack() { return m_undoStack; }
    const QUndoStack &undoStack() const { return m_undoStack; }

    // For commands.
    void insertObject(int index, ReportObject object);
    void removeObject(int index);
    void replaceObject(int index, ReportObject object);
    void moveObjectInStack(int from, int to);
    void setSettings(const ReportSettings &settings);
    void setDefinition(ReportDefinition definition);

Q_SIGNALS:
    void objectInserted(int index);
    void objectRemoved(int index);
    void objectChanged(int index);
    // Objects moved in the stacking order, or the whole definition replaced:
    // indices no longer mean what they meant.
    void objectsReset();
    void settingsChanged();
    // After any change.
    void changed();

private:
    ReportDefinition m_definition;
    QUndoStack m_undoStack;
};

} // namespace printing
