#pragma once

#include "designdocument.h"

#include <QUndoCommand>
#include <vector>

// The designer's changes, one command per kind. A command that carries a
// merge key folds into the command before it when that one has the same kind,
// objects and key: a drag, a run of auto-repeated arrow keys or the typing
// in one field is one step to undo.
namespace printing {

enum class CommandKind { Move = 1, Resize, ChangeProperty, ChangeSettings };

// Objects added at the top of the stacking order.
class AddObjectsCommand : public QUndoCommand {
public:
    AddObjectsCommand(DesignDocument &document, std::vector<ReportObject> objects, const QString &text);
    void redo() override;
    void undo() override;
    // Where the objects land.
    std::vector<int> indices() const;

private:
    DesignDocument &m_document;
    std::vector<ReportObject> m_objects;
    int m_first;
};

class RemoveObjectsCommand : public QUndoCommand {
public:
    RemoveObjectsCommand(DesignDocument &document, std::vector<int> indices);
    void redo() override;
    void undo() override;

private:
    DesignDocument &m_document;
    std::vector<int> m_indices; // ascending
    std::vector<ReportObject> m_objects;
};

// Objects replaced by new values of the same objects: the base of moving,
// resizing and property changes.
class ReplaceObjectsCommand : public QUndoCommand {
public:
    ReplaceObjectsCommand(DesignDocument &document, CommandKind kind, std::vector<int> indices,
                          std::vector<ReportObject> after, const QString &text, int mergeKey = 0,
                          const QString &property = QString());
    void redo() override;
    void undo() override;
    int id() const override { return int(m_kind); }
    bool mergeWith(const QUndoCommand *other) override;

private:
    DesignDocument &m_document;
    CommandKind m_kind;
    std::vector<int> m_indices;
    std::vector<ReportObject> m_before;
    std::vector<ReportObject> m_after;
    int m_mergeKey;
    QString m_property;
};

class MoveObjectsCommand : public ReplaceObjectsCommand {
public:
    // The objects placed where after has them (a drag from its start).
    MoveObjectsCommand(DesignDocument &document, std::vector<int> indices, std::vector<ReportObject> after, int mergeKey = 0);
    // The objects moved by an offset from where they stand.
    static MoveObjectsCommand *by(DesignDocument &document, const std::vector<int> &indices, const QPointF &offset,
                                  int mergeKey = 0);
};

class ResizeObjectCommand : public ReplaceObjectsCommand {
public:
    ResizeObjectCommand(DesignDocument &document, int index, ReportObject after, int mergeKey = 0);
};

// One property set on some objects; label names the property for the undo menu.
class ChangePropertyCommand : public ReplaceObjectsCommand {
public:
    ChangePropertyCommand(DesignDocument &document, std::vector<int> indices, std::vector<ReportObject> after,
                          const QString &property, const QString &label, int mergeKey = 0);
};

// Page, data source, label sheet and preview settings.
class ChangeSettingsCommand : public QUndoCommand {
public:
    ChangeSettingsCommand(DesignDocument &document, const ReportSettings &after, const QString &label, int mergeKey = 0,
                          const QString &property = QString());
    void redo() override;
    void undo() override;
    int id() const override { return int(CommandKind::ChangeSettings); }
    bool mergeWith(const QUndoCommand *other) override;

private:
    DesignDocument &m_document;
    ReportSettings m_before;
    ReportSettings m_after;
    int m_mergeKey;
    QString m_property;
};

// An object moved to the top or the bottom of the stacking order.
class RestackObjectCommand : public QUndoCommand {
public:
    RestackObjectCommand(DesignDocument &document, int from, int to, const QString &text);
    void redo() override;
    void undo() override;

private:
    DesignDocument &m_document;
    int m_from;
    int m_to;
};

// The whole definition replaced (a new report).
class ReplaceDefinitionCommand : public QUndoCommand {
public:
    ReplaceDefinitionCommand(DesignDocument &document, ReportDefinition after, const QString &text);
    void redo() override;
    void undo() override;

private:
    DesignDocument &m_document;
    ReportDefinition m_before;
    ReportDefinition m_after;
};

} // namespace printing
